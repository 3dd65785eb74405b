#include "core/RegistroTelas.h"

#include "admin/uFrmSenha.h"
#include "core/TabelaTelas.h"
#include "core/TdConexao.h"
#include "journey/uTelasJornada.h"
#include "monitoring/uTelasMonitoramento.h"
#include "registries/uCadastros.h"

void RegistrarTelas() {
    // Each feature folder's screens, as they are built.
    RegistrarTelaMotorista();
    RegistrarTelasCadastrosSimples();
    RegistrarTelaJornadaPadrao();
    RegistrarTelaCargaHoraria();
    RegistrarTelaSindicato();
    RegistrarTelasJornada();
    RegistrarTelaReprocessamento();
    RegistrarTelasStatus();
    RegistrarTelasMonitoramento();
    TabelaTelas::registrar(QStringLiteral("TFrmSenha"), [](QWidget* dono) -> QWidget* {
        return new TFrmSenha(QString::number(TdConexao::instancia()->GetLoginID()), dono);
    });
}
