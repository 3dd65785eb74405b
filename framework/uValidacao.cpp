#include "framework/uValidacao.h"

#include "framework/DataSet.h"
#include "lib/ui/uDialogos.h"

bool CamposObrigatoriosPreenchidos(DataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Campo& c = ds.Field(i);
        if (!c.obrigatorio)
            continue;
        const QVariant v = ds.RecNo() >= 0 ? ds.Valor(ds.RecNo(), i) : QVariant();
        if (!v.isValid() || v.isNull() || DataSet::TextoExibicao(v).isEmpty()) {
            TDialogos::DlgAlerta(QStringLiteral("O campo \"") + c.rotulo +
                                 QStringLiteral("\" deve ser preenchido!"));
            return false;
        }
    }
    return true;
}
