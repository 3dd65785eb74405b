#include "registries/uFrmCadProcedimento.h"

#include "framework/DataSet.h"

namespace {

QString campoN(const char* prefixo, int n) {
    return QLatin1String(prefixo) + QString::number(n);
}

} // namespace

PesquisaCampo PesquisaTecnologia(const QString& campoChave) {
    return {.sql = QStringLiteral("SELECT CD_TECNOLOGIA AS [Código], DS_TECNOLOGIA AS CAMPO1 "
                                  "FROM CADASTRO_TECNOLOGIAS with (nolock)"),
            .filtroPadrao = QStringLiteral(" VL_ATIVO=1 "),
            .campoPesquisa = QStringLiteral("DS_TECNOLOGIA"),
            .campoChave = campoChave,
            .abrirNoClique = true};
}

// ---------------------------------------------------------------- record

TFrmCadProcedimentoFicha::TFrmCadProcedimentoFicha(TFrmCadPadrao* lista) : TFrmCadPadraoFicha(lista) {
    setWindowTitle(QStringLiteral("Procedimento"));
    QVector<CampoFicha> campos{
        {.rotulo = QStringLiteral("Procedimento"),
         .campo = QStringLiteral("DS_PROCEDIMENTO"),
         .largura = 400},
        {.rotulo = QStringLiteral("Evento"),
         .campo = QStringLiteral("DS_EVENTO"),
         .tipo = TipoControle::Lookup,
         .largura = 250,
         .pesquisa = {.sql = QStringLiteral("SELECT CD_EVENTO AS [Código], DS_EVENTO AS CAMPO1 "
                                            "FROM CADASTRO_EVENTO with (nolock)"),
                      .filtroPadrao = QStringLiteral(" 1=1 "),
                      .campoPesquisa = QStringLiteral("DS_EVENTO"),
                      .campoChave = QStringLiteral("CD_EVENTO"),
                      .abrirNoClique = true}},
        {.rotulo = QStringLiteral("Ativo"), .campo = QStringLiteral("VL_ATIVO"), .tipo = TipoControle::Check},
    };
    // Two blocks per line: the text (message or macro) and its technology.
    auto blocos = [&](const QString& rotulo, const char* texto, int largura, const char* descricao,
                      const char* chave) {
        for (int n = 1; n <= TFrmCadProcedimento::Mensagens; ++n) {
            campos.push_back(
                {.rotulo = rotulo, .campo = campoN(texto, n), .largura = largura, .novaLinha = n % 2 == 1});
            campos.push_back({.rotulo = QStringLiteral("Tecnologia"),
                              .campo = campoN(descricao, n),
                              .tipo = TipoControle::Lookup,
                              .largura = 200,
                              .pesquisa = PesquisaTecnologia(campoN(chave, n))});
        }
    };
    blocos(QStringLiteral("Mensagem"), "DS_MENSAGEM", 330, "TECNOLOGIA_TM", "CD_TEC_MSG");
    blocos(QStringLiteral("Nº Macro"), "NR_MACRO", 330, "TECNOLOGIA_TMC", "CD_TEC_MACRO");
    DefinirCampos(campos);
    // The row and its insert audit are written together.
    GravarEmTransacao = true;
}

QString TFrmCadProcedimentoFicha::TextoAuditoriaInclusao() const {
    return QStringLiteral("Inseriu Procedimento: ") + DSCadastro->Texto(QStringLiteral("DS_PROCEDIMENTO"));
}

// ---------------------------------------------------------------- list

TFrmCadProcedimento::TFrmCadProcedimento(QWidget* dono) : TFrmCadPadrao(dono) {
    setWindowTitle(QStringLiteral("Cadastro Procedimentos"));
    IdTela = TelaAuditoria;

    // Each technology column gets its description by a join of its own.
    QString colunas = QStringLiteral("SELECT P.*, E.DS_EVENTO");
    QString juncoes;
    auto tecnologia = [&](const char* apelido, const char* coluna, const char* alias, int n) {
        const QString a = campoN(apelido, n);
        colunas += QStringLiteral(", %1.DS_TECNOLOGIA AS %2").arg(a, campoN(alias, n));
        juncoes +=
            QStringLiteral(" LEFT JOIN CADASTRO_TECNOLOGIAS %1 with (nolock) ON %1.CD_TECNOLOGIA = P.%2")
                .arg(a, campoN(coluna, n));
    };
    for (int n = 1; n <= Mensagens; ++n)
        tecnologia("TM", "CD_TEC_MSG", "TECNOLOGIA_TM", n);
    for (int n = 1; n <= Mensagens; ++n)
        tecnologia("TMC", "CD_TEC_MACRO", "TECNOLOGIA_TMC", n);
    fdqCadastro->SetSQL(
        colunas +
        QStringLiteral(" FROM CADASTRO_PROCEDIMENTO P with (nolock) "
                       "LEFT JOIN CADASTRO_EVENTO E with (nolock) ON E.CD_EVENTO = P.CD_EVENTO") +
        juncoes + QStringLiteral(" Where 1=1"));
    fdqCadastro->SetTabelaAtualizacao(QStringLiteral("CADASTRO_PROCEDIMENTO"),
                                      QStringLiteral("CD_PROCEDIMENTO"), QStringLiteral("P.CD_PROCEDIMENTO"));

    DataSet& ds = *fdqCadastro;
    ds.DefinirCampo(QStringLiteral("CD_PROCEDIMENTO")).Rotulo(QStringLiteral("Código"));
    ds.DefinirCampo(QStringLiteral("DS_PROCEDIMENTO"))
        .Rotulo(QStringLiteral("Procedimento"))
        .Obrigatorio()
        .Tamanho(60);
    ds.DefinirCampo(QStringLiteral("CD_EVENTO")).Rotulo(QStringLiteral("Evento"));
    ds.DefinirCampo(QStringLiteral("DS_EVENTO")).Rotulo(QStringLiteral("Evento")).Obrigatorio().Tamanho(20);
    ds.DefinirCampo(QStringLiteral("VL_ATIVO")).Rotulo(QStringLiteral("Ativo"));
    for (int n = 1; n <= Mensagens; ++n) {
        ds.DefinirCampo(campoN("DS_MENSAGEM", n)).Rotulo(QStringLiteral("Mensagem")).Tamanho(100);
        ds.DefinirCampo(campoN("NR_MACRO", n)).Rotulo(QStringLiteral("Nº Macro")).Tamanho(20);
        for (const char* c : {"CD_TEC_MSG", "CD_TEC_MACRO"})
            ds.DefinirCampo(campoN(c, n)).Rotulo(QStringLiteral("Tecnologia"));
        for (const char* c : {"TECNOLOGIA_TM", "TECNOLOGIA_TMC"})
            ds.DefinirCampo(campoN(c, n)).Rotulo(QStringLiteral("Tecnologia")).Tamanho(35);
    }
    DefinirFiltroCliente(QStringLiteral("P"));
    DefinirColunasLista({
        {.campo = QStringLiteral("DS_PROCEDIMENTO"),
         .legenda = QStringLiteral("Procedimento"),
         .largura = 350},
        {.campo = QStringLiteral("DS_EVENTO"), .legenda = QStringLiteral("Evento"), .largura = 250},
    });
    FormCreate();
}

TFrmCadPadraoFicha* TFrmCadProcedimento::CriarFicha() {
    return new TFrmCadProcedimentoFicha(this);
}

QString TFrmCadProcedimento::TextoAuditoriaExclusao() const {
    return QStringLiteral("Excluiu o procedimento : ") +
           fdqCadastro->Texto(QStringLiteral("DS_PROCEDIMENTO"));
}
