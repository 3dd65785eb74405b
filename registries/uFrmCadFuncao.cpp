#include "registries/uFrmCadFuncao.h"

#include "framework/DataSet.h"

TFrmCadFuncaoFicha::TFrmCadFuncaoFicha(TFrmCadPadrao* lista) : TFrmCadPadraoFicha(lista) {
    DefinirCampos({
        {.rotulo = QStringLiteral("Função"), .campo = QStringLiteral("DS_FUNCAO"), .largura = 400},
        {.rotulo = QStringLiteral("Ativo"),
         .campo = QStringLiteral("VL_ATIVO"),
         .tipo = TipoControle::Check,
         .novaLinha = true},
    });
}

void TFrmCadFuncaoFicha::FormShow() {}

QString TFrmCadFuncaoFicha::TextoAuditoriaInclusao() const {
    return QStringLiteral("Inseriu função: ") + DSCadastro->Texto(QStringLiteral("DS_FUNCAO"));
}

TFrmCadFuncao::TFrmCadFuncao(QWidget* dono) : TFrmCadPadrao(dono) {
    setWindowTitle(QStringLiteral("Cadastro de Função"));
    IdTela = TelaAuditoria;
    // Read without "with (nolock)".
    fdqCadastro->SetSQL(
        QStringLiteral("SELECT CD_FUNCAO, DS_FUNCAO, VL_ATIVO, CD_CLIENTE FROM CADASTRO_FUNCAO Where 1=1"));
    fdqCadastro->SetTabelaAtualizacao(QStringLiteral("CADASTRO_FUNCAO"), QStringLiteral("CD_FUNCAO"));
    fdqCadastro->DefinirCampo(QStringLiteral("CD_FUNCAO")).Rotulo(QStringLiteral("Código"));
    fdqCadastro->DefinirCampo(QStringLiteral("DS_FUNCAO"))
        .Rotulo(QStringLiteral("Função"))
        .Obrigatorio()
        .Tamanho(100);
    fdqCadastro->DefinirCampo(QStringLiteral("VL_ATIVO")).Rotulo(QStringLiteral("Ativo"));
    DefinirFiltroCliente();
    DefinirColunasLista({{.campo = QStringLiteral("DS_FUNCAO"), .largura = 300}});
    FormCreate();
}

TFrmCadPadraoFicha* TFrmCadFuncao::CriarFicha() {
    return new TFrmCadFuncaoFicha(this);
}

QString TFrmCadFuncao::TextoAuditoriaExclusao() const {
    return QStringLiteral("Excluiu a função : ") + fdqCadastro->Texto(QStringLiteral("DS_FUNCAO"));
}
