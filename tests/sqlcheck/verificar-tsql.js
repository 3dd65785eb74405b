#!/usr/bin/env node
// Parses every distinct statement the test run executed as T-SQL and fails on any that does not parse.
// Usage: verificar-tsql.js <folder of *.sql records> <allow-list file>
'use strict';
const fs = require('fs');
const path = require('path');
const { Parser } = require('node-sql-parser');

const [pasta, arquivoPermitidos] = process.argv.slice(2);
if (!pasta || !arquivoPermitidos) {
  console.error('uso: verificar-tsql.js PASTA PERMITIDOS');
  process.exit(2);
}

// Allow-list: "pattern<TAB>reason" per line. The pattern (a regular expression, case-insensitive)
// names a valid T-SQL construct the parser does not support; it is cut out of the statement
// and the rest is still parsed.
const permitidos = fs.readFileSync(arquivoPermitidos, 'utf8').split('\n')
  .map((l) => l.replace(/\r$/, ''))
  .filter((l) => l.trim() && !l.startsWith('#'))
  .map((l) => {
    const [construcao, motivo] = l.split('\t');
    if (!motivo) throw new Error(`permitidos: linha sem motivo: ${l}`);
    return new RegExp(construcao, 'gi');
  });

const vistos = new Set();
if (fs.existsSync(pasta)) {
  for (const f of fs.readdirSync(pasta).sort()) {
    if (!f.endsWith('.sql')) continue;
    for (const linha of fs.readFileSync(path.join(pasta, f), 'utf8').split('\n')) {
      if (linha.trim()) vistos.add(JSON.parse(linha));
    }
  }
}

const parser = new Parser();
let falhas = 0;
let ok = 0;
let pulados = 0;
for (const sql of vistos) {
  let texto = sql;
  for (const re of permitidos) texto = texto.replace(re, ' ');
  if (texto !== sql) pulados++;
  try {
    parser.astify(texto, { database: 'transactsql' });
    ok++;
  } catch (e) {
    falhas++;
    console.error(`T-SQL inválido:\n  ${sql.replace(/\n/g, '\n  ')}\n  -> ${String(e.message).split('\n')[0]}\n`);
  }
}
console.log(`${vistos.size} comandos distintos: ${ok} válidos (${pulados} com construções da lista de exceções), ${falhas} inválidos`);
if (vistos.size === 0) {
  console.error('Nenhum comando registrado: o registro de SQL não funcionou.');
  process.exit(1);
}
process.exit(falhas ? 1 : 0);
