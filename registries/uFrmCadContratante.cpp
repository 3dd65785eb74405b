#include "registries/uFrmCadContratante.h"

#include "framework/DataSet.h"

TFrmCadContratanteFicha::TFrmCadContratanteFicha(TFrmCadPadrao* lista) : TFrmCadPadraoFicha(lista) {
    DefinirCampos({
        {.rotulo = QStringLiteral("Contratante"), .campo = QStringLiteral("DS_CONTRATANTE"), .largura = 400},
        {.rotulo = QStringLiteral("CNPJ"), .campo = QStringLiteral("VL_CNPJ"), .largura = 150},
        {.rotulo = QStringLiteral("Ativo"),
         .campo = QStringLiteral("VL_ATIVO"),
         .tipo = TipoControle::Check,
         .novaLinha = true},
    });
}

QString TFrmCadContratanteFicha::TextoAuditoriaInclusao() const {
    return QStringLiteral("Inseriu contratante: ") + DSCadastro->Texto(QStringLiteral("DS_CONTRATANTE"));
}

TFrmCadContratante::TFrmCadContratante(QWidget* dono) : TFrmCadPadrao(dono) {
    setWindowTitle(QStringLiteral("Cadastro de Contratante"));
    IdTela = TelaAuditoria;
    fdqCadastro->SetSQL(
        QStringLiteral("SELECT C.CD_CONTRATANTE, C.DS_CONTRATANTE, C.VL_CNPJ, C.VL_ATIVO, C.CD_CLIENTE "
                       "FROM CADASTRO_CONTRATANTE C with (nolock) Where 1=1"));
    fdqCadastro->SetTabelaAtualizacao(QStringLiteral("CADASTRO_CONTRATANTE"),
                                      QStringLiteral("CD_CONTRATANTE"), QStringLiteral("C.CD_CONTRATANTE"));
    fdqCadastro->DefinirCampo(QStringLiteral("CD_CONTRATANTE")).Rotulo(QStringLiteral("Código"));
    fdqCadastro->DefinirCampo(QStringLiteral("DS_CONTRATANTE"))
        .Rotulo(QStringLiteral("Contratante"))
        .Obrigatorio()
        .Tamanho(100);
    fdqCadastro->DefinirCampo(QStringLiteral("VL_CNPJ"))
        .Rotulo(QStringLiteral("CNPJ"))
        .Obrigatorio()
        .Tamanho(16);
    fdqCadastro->DefinirCampo(QStringLiteral("VL_ATIVO")).Rotulo(QStringLiteral("Ativo"));
    DefinirFiltroCliente(QStringLiteral("C"));
    DefinirColunasLista({{.campo = QStringLiteral("DS_CONTRATANTE"), .largura = 350},
                         {.campo = QStringLiteral("VL_CNPJ"), .largura = 150}});
    FormCreate();
}

TFrmCadPadraoFicha* TFrmCadContratante::CriarFicha() {
    return new TFrmCadContratanteFicha(this);
}

QString TFrmCadContratante::TextoAuditoriaExclusao() const {
    return QStringLiteral("Excluiu a contratante: ") + fdqCadastro->Texto(QStringLiteral("DS_CONTRATANTE"));
}
