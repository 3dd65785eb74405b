#!/usr/bin/env node
// Reads an XLSX file back and prints its first sheet as JSON, one entry per cell of each row:
// {"t": "n"|"s"|"d"|"b"|"", "v": value, "f": number format}. Dates come out as
// "yyyy-MM-ddTHH:mm:ss" (the workbook's wall-clock time).
// Usage: ler-xlsx.js FILE.xlsx
'use strict';
const ExcelJS = require('exceljs');

const arquivo = process.argv[2];
if (!arquivo) {
  console.error('uso: ler-xlsx.js ARQUIVO.xlsx');
  process.exit(2);
}

function celula(c) {
  const f = c.numFmt || '';
  switch (c.type) {
    case ExcelJS.ValueType.Null:
      return { t: '', v: null, f };
    case ExcelJS.ValueType.Number:
      return { t: 'n', v: c.value, f };
    case ExcelJS.ValueType.Boolean:
      return { t: 'b', v: c.value, f };
    case ExcelJS.ValueType.Date:
      return { t: 'd', v: c.value.toISOString().slice(0, 19), f };
    case ExcelJS.ValueType.String:
    case ExcelJS.ValueType.SharedString:
      return { t: 's', v: String(c.value), f };
    case ExcelJS.ValueType.RichText:
      return { t: 's', v: c.value.richText.map((p) => p.text).join(''), f };
    default:
      return { t: '?', v: c.text, f };
  }
}

(async () => {
  const wb = new ExcelJS.Workbook();
  await wb.xlsx.readFile(arquivo);
  const ws = wb.worksheets[0];
  const colunas = ws.columnCount;
  const linhas = [];
  for (let r = 1; r <= ws.rowCount; r++) {
    const linha = [];
    for (let c = 1; c <= colunas; c++) linha.push(celula(ws.getRow(r).getCell(c)));
    linhas.push(linha);
  }
  const titulos = [];
  ws.getRow(1).eachCell({ includeEmpty: true }, (c) => titulos.push(!!(c.font && c.font.bold)));
  process.stdout.write(JSON.stringify({ planilha: ws.name, linhas, titulosNegrito: titulos }));
})().catch((e) => {
  console.error(String(e && e.stack ? e.stack : e));
  process.exit(1);
});
