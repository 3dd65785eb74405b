#include "admin/uTelasAdmin.h"

#include "admin/uFrmCadPerfil.h"
#include "admin/uFrmCadUsuario.h"
#include "admin/uFrmSenha.h"
#include "core/TabelaTelas.h"
#include "core/TdConexao.h"

void RegistrarTelasAdmin() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadUsuario"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadUsuario(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmCadPerfil"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadPerfil(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmSenha"), [](QWidget* dono) -> QWidget* {
        return new TFrmSenha(QString::number(TdConexao::instancia()->GetLoginID()), dono);
    });
}
