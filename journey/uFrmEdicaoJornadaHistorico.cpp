#include "journey/uFrmEdicaoJornadaHistorico.h"

#include "core/banco/BancoDados.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "framework/uCamposDB.h"
#include "framework/uExibirDialogo.h"
#include "framework/uGrade.h"
#include "journey/uFuncoesJornada.h"
#include "journey/uTelasJornada.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TFrmEdicaoJornadaHistorico::GanchoExibir& gancho() {
    static TFrmEdicaoJornadaHistorico::GanchoExibir g;
    return g;
}

struct ColunaHistorico {
    const char* campo;
    const char* titulo;
    int largura;
};
// The shown columns, in order; the other fields stay hidden.
const ColunaHistorico Colunas[] = {
    {"DT_INCLUSAO", "Data", 130},     {"SITUACAO", "Ação", 80},     {"NM_NOME", "Usuário", 150},
    {"DS_PLACA", "Placa", 80},        {"DS_EVENTO", "Evento", 150}, {"DS_MOTORISTA", "Motorista", 200},
    {"DT_INICIO", "Dt. Início", 130},
};

} // namespace

TFrmEdicaoJornadaHistorico::TFrmEdicaoJornadaHistorico(QWidget* pai) : TFFormPadrao(pai) {
    setObjectName(QStringLiteral("FrmEdicaoJornadaHistorico"));
    setWindowTitle(QStringLiteral("Histórico de alterações"));
    fdqHistorico = new DataSet(this);
    m_sqlOriginal =
        QStringLiteral(
            "SELECT PH.CD_POSICAO_HISTORICO, PH.CD_POSICAO, PH.DT_INCLUSAO, %1 AS SITUACAO, "
            "U.NM_NOME, V.DS_PLACA, E.DS_EVENTO, M.DS_NOME AS DS_MOTORISTA, PH.DT_INICIO, PH.DT_FIM, "
            "PH.JUSTIFICATIVA, PH.VL_ORIGEM_HISTORICO "
            "FROM JORNADA_POSICAO_HISTORICO PH with (nolock) "
            "LEFT JOIN CADASTRO_MOTORISTAS M with (nolock) ON M.CD_MOTORISTA = PH.CD_MOTORISTA "
            "LEFT JOIN CADASTRO_VEICULOS V with (nolock) ON V.CD_VEICULO = PH.CD_VEICULO "
            "LEFT JOIN CADASTRO_EVENTO E with (nolock) ON E.CD_EVENTO = PH.CD_EVENTO "
            "LEFT JOIN CADASTRO_USUARIOS U with (nolock) ON U.CD_USUARIO = PH.CD_USUARIO "
            "Where 1=1")
            .arg(CaseRotuloEdicao(QStringLiteral("PH.VL_ORIGEM_HISTORICO")));
    fdqHistorico->SetSQL(m_sqlOriginal);
    fdqHistorico->SetOrdem(QStringLiteral(" Order By PH.CD_POSICAO_HISTORICO"));
    for (const ColunaHistorico& c : Colunas)
        fdqHistorico->DefinirCampo(QLatin1String(c.campo))
            .Rotulo(QString::fromUtf8(c.titulo))
            .SomenteLeitura();
    fdqHistorico->DefinirCampo(QStringLiteral("DT_FIM")).Rotulo(QStringLiteral("Dt. Fim"));
    fdqHistorico->DefinirCampo(QStringLiteral("JUSTIFICATIVA"))
        .Rotulo(QStringLiteral("Justificativa"))
        .Tamanho(500);
    DSHistorico = new DataSetModel(fdqHistorico, this);
    montarTela();

    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(GGrid, &TGrade::linhaAtualAlterada, this, [this](int linha) {
        if (linha >= 0)
            fdqHistorico->SetRecNo(linha);
    });
    connect(fdqHistorico, &DataSet::recarregado, this, [this] { ajustarColunas(); });
}

void TFrmEdicaoJornadaHistorico::montarTela() {
    resize(900, 450);
    auto* raiz = new QVBoxLayout(this);
    GGrid = new TGrade(this);
    GGrid->setObjectName(QStringLiteral("GGrid"));
    GGrid->setLinhaFiltroVisivel(false);
    GGrid->setRodapeVisivel(false);
    GGrid->setOrdenacaoHabilitada(false);
    GGrid->setModelo(DSHistorico);
    raiz->addWidget(GGrid, 1);

    memJustificativa = new DBMemo(this);
    memJustificativa->setObjectName(QStringLiteral("memJustificativa"));
    memJustificativa->setReadOnly(true);
    memJustificativa->setMaximumHeight(90);
    memJustificativa->Vincular(fdqHistorico, QStringLiteral("JUSTIFICATIVA"));
    raiz->addWidget(memJustificativa);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);
}

void TFrmEdicaoJornadaHistorico::ajustarColunas() {
    for (int c = 0; c < GGrid->colunas(); ++c)
        GGrid->setVisivel(c, false);
    int posicao = 0;
    for (const ColunaHistorico& col : Colunas) {
        const int c = GGrid->colunaPorCampo(QLatin1String(col.campo));
        if (c < 0)
            continue;
        GGrid->setVisivel(c, true);
        GGrid->setLargura(c, col.largura);
        GGrid->moverColuna(c, posicao++);
    }
    const int inclusao = GGrid->colunaPorCampo(QStringLiteral("DT_INCLUSAO"));
    const int inicio = GGrid->colunaPorCampo(QStringLiteral("DT_INICIO"));
    for (int c : {inclusao, inicio})
        if (c >= 0)
            GGrid->setFormato(c, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void TFrmEdicaoJornadaHistorico::Abrir(qint64 cdJornadaPosicao) {
    fdqHistorico->Close();
    fdqHistorico->SetSQL(m_sqlOriginal);
    fdqHistorico->SetFiltro(QStringLiteral(" and PH.CD_POSICAO = %1").arg(cdJornadaPosicao));
    if (!fdqHistorico->Open())
        throw banco::ErroBanco(fdqHistorico->UltimoErro());
    if (!fdqHistorico->IsEmpty()) {
        fdqHistorico->First();
        GGrid->setLinhaAtual(0);
    }
}

void TFrmEdicaoJornadaHistorico::btnCancelarClick() {
    reject();
}

int TFrmEdicaoJornadaHistorico::Exibir() {
    return ExibirDialogo(*this, gancho());
}

void TFrmEdicaoJornadaHistorico::DefinirGanchoExibir(GanchoExibir g) {
    gancho() = std::move(g);
}

void AbreHistoricoEvento(qint64 cdJornadaPosicao) {
    TFrmEdicaoJornadaHistorico dlg;
    dlg.Abrir(cdJornadaPosicao);
    dlg.Exibir();
}
