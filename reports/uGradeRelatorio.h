#pragma once
// Columns of a grid report: captions, order, widths and display formats of its fields.
#include <span>

class DataSet;
class QLineEdit;
class QWidget;
class TGrade;

struct ColunaRelatorio {
    const char* campo;
    const char* titulo;  // UTF-8
    int largura;         // pixels; 0: the field stays hidden
    const char* formato; // display format (uGrade notation); nullptr: the model's text
};

// Hides every column, then shows those of colunas with a width, in that order.
void ExibirColunasRelatorio(TGrade* g, std::span<const ColunaRelatorio> colunas);
// Applies colunas to g each time ds is opened again.
void ManterColunasRelatorio(TGrade* g, DataSet* ds, std::span<const ColunaRelatorio> colunas);

// The "edtMotorista" lookup filter over the session client's active drivers.
QLineEdit* NovoCampoMotoristaRelatorio(QWidget* pai);
