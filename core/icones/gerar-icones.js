#!/usr/bin/env node
// Copies the icons named in lista.txt (from the @tabler/icons package) and the logos of this
// folder into an output folder, and writes the Qt resource file icones.qrc there.
//
// Usage: node gerar-icones.js <output folder> [node_modules folder]
//
// Resource paths: :/icones/<name>.svg, :/icones/logos/<logo>.svg, :/icones/LICENCA-tabler.txt
'use strict';

const fs = require('fs');
const path = require('path');

const LOGOS = ['logo-tramelo.svg', 'logo-vantor.svg', 'logo-quillon.svg'];

function falhar(msg) {
  process.stderr.write(`gerar-icones: ${msg}\n`);
  process.exit(1);
}

function lerLista(arquivo) {
  const nomes = [];
  const vistos = new Set();
  fs.readFileSync(arquivo, 'utf8').split(/\r?\n/).forEach((linha, i) => {
    const nome = linha.replace(/#.*/, '').trim();
    if (!nome) return;
    if (!/^[a-z0-9]+(-[a-z0-9]+)*$/.test(nome)) falhar(`${arquivo}:${i + 1}: invalid name "${nome}"`);
    if (vistos.has(nome)) falhar(`${arquivo}:${i + 1}: "${nome}" listed twice`);
    vistos.add(nome);
    nomes.push(nome);
  });
  if (nomes.length === 0) falhar(`${arquivo}: no icon listed`);
  return nomes;
}

function pastaDoPacote(nodeModules) {
  const candidatos = [];
  if (nodeModules) candidatos.push(path.join(nodeModules, '@tabler', 'icons'));
  try {
    candidatos.push(path.dirname(require.resolve('@tabler/icons/package.json')));
  } catch (e) {
    // not on the module path
  }
  candidatos.push(path.join(__dirname, '..', '..', 'web', 'node_modules', '@tabler', 'icons'));
  const achado = candidatos.find((p) => fs.existsSync(path.join(p, 'icons', 'outline')));
  if (!achado) falhar('package @tabler/icons not found (run "npm ci" in web/)');
  return achado;
}

// Writes only when the content differs, so unchanged icons keep their time stamps.
function gravarSeMudou(destino, conteudo) {
  if (fs.existsSync(destino) && fs.readFileSync(destino).equals(conteudo)) return;
  fs.writeFileSync(destino, conteudo);
}

function principal() {
  const [saida, nodeModules] = process.argv.slice(2);
  if (!saida) falhar('usage: node gerar-icones.js <output folder> [node_modules folder]');

  const pacote = pastaDoPacote(nodeModules);
  const nomes = lerLista(path.join(__dirname, 'lista.txt'));

  const pastaIcones = path.join(saida, 'icones');
  const pastaLogos = path.join(pastaIcones, 'logos');
  fs.mkdirSync(pastaLogos, { recursive: true });

  const arquivos = [];
  for (const nome of nomes) {
    const preenchido = nome.endsWith('-filled');
    const base = preenchido ? nome.slice(0, -'-filled'.length) : nome;
    const origem = path.join(pacote, 'icons', preenchido ? 'filled' : 'outline', `${base}.svg`);
    if (!fs.existsSync(origem)) falhar(`icon "${nome}" is not in @tabler/icons (${origem})`);
    gravarSeMudou(path.join(pastaIcones, `${nome}.svg`), fs.readFileSync(origem));
    arquivos.push(`icones/${nome}.svg`);
  }

  for (const logo of LOGOS) {
    const origem = path.join(__dirname, logo);
    if (!fs.existsSync(origem)) falhar(`logo ${origem} missing`);
    gravarSeMudou(path.join(pastaLogos, logo), fs.readFileSync(origem));
    arquivos.push(`icones/logos/${logo}`);
  }

  // The icon set's licence travels with its pictures.
  gravarSeMudou(path.join(pastaIcones, 'LICENCA-tabler.txt'), fs.readFileSync(path.join(pacote, 'LICENSE')));
  arquivos.push('icones/LICENCA-tabler.txt');

  // Icons dropped from the list leave the folder too.
  const esperados = new Set(nomes.map((n) => `${n}.svg`));
  for (const f of fs.readdirSync(pastaIcones)) {
    if (f.endsWith('.svg') && !esperados.has(f)) fs.unlinkSync(path.join(pastaIcones, f));
  }

  const linhas = arquivos.map((f) => `    <file alias="${f.slice('icones/'.length)}">${f}</file>`);
  const qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/icones">', ...linhas,
    '  </qresource>', '</RCC>', ''].join('\n');
  // Always rewritten: it is the output the build waits for.
  fs.writeFileSync(path.join(saida, 'icones.qrc'), qrc);
}

principal();
