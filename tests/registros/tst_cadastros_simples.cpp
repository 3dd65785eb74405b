// The simple registries (functions, contractors, holidays, groups, vehicles): each one's own
// rules, the client partition and the audits.
#include "core/TdConexao.h"
#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "framework/DataSet.h"
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"
#include "framework/uGrade.h"
#include "lib/ui/uDialogos.h"
#include "registries/uFrmCadContratante.h"
#include "registries/uFrmCadFeriado.h"
#include "registries/uFrmCadFuncao.h"
#include "tests/comum/BancoTeste.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

constexpr int Cliente = 1;
constexpr int OutroCliente = 2;
constexpr int Usuario = 7;

enum class Registro { Funcao, Contratante, Feriado, Grupo, Veiculo };

std::unique_ptr<TFrmCadPadrao> criarLista(Registro r) {
    switch (r) {
    case Registro::Funcao:
        return std::make_unique<TFrmCadFuncao>();
    case Registro::Contratante:
        return std::make_unique<TFrmCadContratante>();
    case Registro::Feriado:
        return std::make_unique<TFrmCadFeriado>();
    default:
        return nullptr;
    }
}

} // namespace

Q_DECLARE_METATYPE(Registro)

class TstCadastrosSimples : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TdConexao> m_sessao;
    std::unique_ptr<CapturaDialogos> m_dialogos;

    banco::BancoDados& banco() { return m_sessao->Banco(); }
    bool sql(const QString& tsql) { return BancoTeste::executar(banco(), tsql); }
    QVariant escalar(const QString& tsql) { return m_sessao->ExecutaComandoScalar(tsql); }
    QStringList auditorias() {
        QStringList r;
        banco::Consulta q(banco());
        if (q.executar(QStringLiteral("SELECT CD_CLIENTE, CD_USUARIO, CD_TELA, DESCRICAO FROM LOG_AUDITORIA "
                                      "ORDER BY CD_LOG_AUDITORIA")))
            while (q.proximo())
                r << QStringLiteral("%1/%2/%3 %4")
                         .arg(q.valor(0).toInt())
                         .arg(q.valor(1).toInt())
                         .arg(q.valor(2).toInt())
                         .arg(q.valor(3).toString());
        return r;
    }
    QStringList mensagens(TDialogos::Tipo tipo) const {
        QStringList r;
        for (const auto& m : (*m_dialogos)->mensagens)
            if (m.tipo == tipo)
                r << m.texto;
        return r;
    }
    static QStringList coluna(const DataSet& ds, const QString& campo) {
        QStringList r;
        const int c = ds.IndiceCampo(campo);
        for (int i = 0; i < ds.RecordCount(); ++i)
            r << ds.Texto(i, c);
        return r;
    }

    template <class T = TFrmCadPadrao> std::unique_ptr<T> abrir(std::unique_ptr<TFrmCadPadrao> base) {
        base->resize(900, 500);
        base->show();
        return std::unique_ptr<T>(static_cast<T*>(base.release()));
    }
    template <class T> std::unique_ptr<T> abrir() { return abrir<T>(std::make_unique<T>()); }

    static void gravar(TFrmCadPadrao& lista) { QTest::mouseClick(lista.Ficha()->btnGravar, Qt::LeftButton); }
    static bool selecionar(TFrmCadPadrao& lista, const QString& campo, const QVariant& valor) {
        return lista.fdqCadastro->Locate(campo, valor) && lista.GGrid->linhaAtual() == lista.fdqCadastro->RecNo();
    }

    void recriarDados() {
        for (const char* t : {"CADASTRO_VEICULOS", "CADASTRO_MOTORISTAS", "CADASTRO_FERIADO", "CADASTRO_SINDICATO",
                              "CADASTRO_GRUPO", "CADASTRO_CONTRATANTE", "CADASTRO_FUNCAO", "CADASTRO_TIPO_VEICULOS",
                              "LOG_AUDITORIA"})
            QVERIFY(sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        const QStringList linhas = {
            "INSERT INTO CADASTRO_FUNCAO (CD_FUNCAO, DS_FUNCAO, CD_CLIENTE, VL_ATIVO) VALUES (1, 'Ajudante', 1, 1)",
            "INSERT INTO CADASTRO_FUNCAO (CD_FUNCAO, DS_FUNCAO, CD_CLIENTE, VL_ATIVO) VALUES (2, 'Gerente', 2, 1)",
            "INSERT INTO CADASTRO_CONTRATANTE (CD_CONTRATANTE, DS_CONTRATANTE, VL_CNPJ, CD_CLIENTE, VL_ATIVO) "
            "VALUES (1, 'Transportes Um', '11222333000181', 1, 1)",
            "INSERT INTO CADASTRO_CONTRATANTE (CD_CONTRATANTE, DS_CONTRATANTE, VL_CNPJ, CD_CLIENTE, VL_ATIVO) "
            "VALUES (2, 'Logística Dois', '99888777000100', 2, 1)",
            "INSERT INTO CADASTRO_SINDICATO (CD_SINDICATO, DS_SINDICATO, CD_CLIENTE, VL_ATIVO) "
            "VALUES (1, 'Sindicato Um', 1, 1)",
            // Shared (no client), the client's own and the other client's holidays.
            "INSERT INTO CADASTRO_FERIADO (CD_FERIADO, DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) "
            "VALUES (1, 'Natal', 25, 12, NULL, NULL)",
            "INSERT INTO CADASTRO_FERIADO (CD_FERIADO, DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) "
            "VALUES (2, 'Carnaval 2025', 4, 3, 2025, NULL)",
            "INSERT INTO CADASTRO_FERIADO (CD_FERIADO, DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_SINDICATO, CD_CLIENTE) "
            "VALUES (3, 'Dia do Motorista', 25, 7, NULL, 1, 1)",
            "INSERT INTO CADASTRO_FERIADO (CD_FERIADO, DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) "
            "VALUES (4, 'Corpus Christi 2024', 30, 5, 2024, 1)",
            "INSERT INTO CADASTRO_FERIADO (CD_FERIADO, DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) "
            "VALUES (5, 'Aniversário da cidade', 1, 1, NULL, 1)",
            "INSERT INTO CADASTRO_FERIADO (CD_FERIADO, DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) "
            "VALUES (6, 'Feriado do outro', 2, 2, NULL, 2)",
        };
        for (const QString& l : linhas)
            QVERIFY2(sql(l), qPrintable(l));
        (*m_dialogos)->limpar();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        auto b = BancoTeste::criar(m_dir.path(), QStringLiteral("cadastros"), QStringLiteral("ConJornada"));
        QVERIFY(b);
        m_sessao = std::make_unique<TdConexao>(std::move(b));
        m_sessao->SetLogin(QStringLiteral("Ana"), QStringLiteral("Transportes Teste"), Usuario, 1, Cliente, 0, 60);
        m_dialogos = std::make_unique<CapturaDialogos>();
    }

    void init() { recriarDados(); }

    // ------------------------------------------------------------ every registry

    void particaoDoClienteEAuditorias_data() {
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campoTexto");
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<int>("tela");
        QTest::addColumn<QString>("auditoriaInclusao");
        QTest::addColumn<QString>("auditoriaExclusao");

        QTest::newRow("função") << Registro::Funcao << "CADASTRO_FUNCAO" << "DS_FUNCAO"
                                << QVariantMap{{"DS_FUNCAO", "Conferente"}} << 17 << "Inseriu função: Conferente"
                                << "Excluiu a função : Conferente";
        QTest::newRow("contratante") << Registro::Contratante << "CADASTRO_CONTRATANTE" << "DS_CONTRATANTE"
                                     << QVariantMap{{"DS_CONTRATANTE", "Nova Carga"}, {"VL_CNPJ", "123"}} << 7
                                     << "Inseriu contratante: Nova Carga" << "Excluiu a contratante: Nova Carga";
        QTest::newRow("feriado") << Registro::Feriado << "CADASTRO_FERIADO" << "DS_FERIADO"
                                 << QVariantMap{{"DS_FERIADO", "Padroeira"}, {"VL_DIA", 12}, {"VL_MES", 10}} << 13
                                 << "Inseriu feriado: Padroeira" << "Excluiu o feriado : Padroeira";
    }
    void particaoDoClienteEAuditorias() {
        QFETCH(Registro, registro);
        QFETCH(QString, tabela);
        QFETCH(QString, campoTexto);
        QFETCH(QVariantMap, valores);
        QFETCH(int, tela);
        QFETCH(QString, auditoriaInclusao);
        QFETCH(QString, auditoriaExclusao);

        auto lista = abrir(criarLista(registro));
        DataSet& ds = *lista->fdqCadastro;
        QVERIFY(ds.Active());
        QVERIFY(ds.RecordCount() > 0);
        for (int i = 0; i < ds.RecordCount(); ++i) // shared holidays have no client
            QVERIFY(ds.Valor(i, ds.IndiceCampo(QStringLiteral("CD_CLIENTE"))).toInt() != OutroCliente);
        const int antes = ds.RecordCount();

        QTest::mouseClick(lista->btnIncluir, Qt::LeftButton);
        QVERIFY(lista->Ficha());
        QCOMPARE(ds.Valor(QStringLiteral("CD_CLIENTE")).toInt(), Cliente);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            QVERIFY(ds.SetValor(it.key(), it.value()));
        gravar(*lista);
        QCOMPARE(mensagens(TDialogos::Tipo::Erro), QStringList());
        QCOMPARE(mensagens(TDialogos::Tipo::Alerta), QStringList());
        QVERIFY(!lista->Ficha());
        QCOMPARE(ds.RecordCount(), antes + 1);
        const QString texto = valores.value(campoTexto).toString();
        QCOMPARE(escalar(QStringLiteral("SELECT CD_CLIENTE FROM %1 WHERE %2 = '%3'").arg(tabela, campoTexto, texto))
                     .toInt(),
                 Cliente);
        QCOMPARE(auditorias(), QStringList{QStringLiteral("1/7/%1 %2").arg(tela).arg(auditoriaInclusao)});

        QVERIFY(selecionar(*lista, campoTexto, texto));
        QTest::mouseClick(lista->btnExcluir, Qt::LeftButton);
        QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(tabela, campoTexto, texto))
                     .toInt(),
                 0);
        QCOMPARE(auditorias().value(1), QStringLiteral("1/7/%1 %2").arg(tela).arg(auditoriaExclusao));
    }

    // ------------------------------------------------------------ functions

    void funcaoNaoMoveOFocoAoAbrir() {
        auto lista = abrir<TFrmCadFuncao>();
        lista->GGrid->setFocus();
        QWidget* antes = QApplication::focusWidget();
        QTest::mouseClick(lista->btnIncluir, Qt::LeftButton);
        QVERIFY(lista->Ficha());
        QVERIFY(QApplication::focusWidget() != lista->Ficha()->Controle(QStringLiteral("DS_FUNCAO")) ||
                antes == QApplication::focusWidget());
        QVERIFY(!lista->fdqCadastro->Comando().contains(QStringLiteral("nolock"), Qt::CaseInsensitive));
        QTest::mouseClick(lista->Ficha()->btnCancelar, Qt::LeftButton);
    }

    // ------------------------------------------------------------ holidays

    void feriadoListaCompartilhadosOrdenadosPorAnoMesDia() {
        auto lista = abrir<TFrmCadFeriado>();
        // Fixed dates (no year) first, by month and day; then the dated ones.
        QCOMPARE(coluna(*lista->fdqCadastro, QStringLiteral("DS_FERIADO")),
                 (QStringList{"Aniversário da cidade", "Dia do Motorista", "Natal", "Corpus Christi 2024",
                              "Carnaval 2025"}));
        QVERIFY(selecionar(*lista, QStringLiteral("DS_FERIADO"), QStringLiteral("Dia do Motorista")));
        QCOMPARE(lista->fdqCadastro->Texto(QStringLiteral("DS_SINDICATO")), QStringLiteral("Sindicato Um"));
    }

    void feriadoCompartilhadoSomenteLeitura() {
        auto lista = abrir<TFrmCadFeriado>();
        QVERIFY(selecionar(*lista, QStringLiteral("DS_FERIADO"), QStringLiteral("Natal")));
        QVERIFY(!lista->btnEditar->isEnabled());
        QVERIFY(!lista->btnExcluir->isEnabled());
        // No way in: the button handlers and a double click on the row do nothing.
        lista->btnEditarClick();
        QVERIFY(!lista->Ficha());
        lista->GGridDblClick(lista->fdqCadastro->RecNo());
        QVERIFY(!lista->Ficha());
        lista->btnExcluirClick();
        QVERIFY((*m_dialogos)->mensagens.isEmpty());
        QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM CADASTRO_FERIADO WHERE CD_FERIADO = 1")).toInt(), 1);

        QVERIFY(selecionar(*lista, QStringLiteral("DS_FERIADO"), QStringLiteral("Dia do Motorista")));
        QVERIFY(lista->btnEditar->isEnabled());
        QVERIFY(lista->btnExcluir->isEnabled());
        lista->GGridDblClick(lista->fdqCadastro->RecNo());
        QVERIFY(lista->Ficha());
        QTest::mouseClick(lista->Ficha()->btnCancelar, Qt::LeftButton);

        QVERIFY(selecionar(*lista, QStringLiteral("DS_FERIADO"), QStringLiteral("Carnaval 2025")));
        QVERIFY(!lista->btnEditar->isEnabled());
    }

    void feriadoDiaEMesConferidos_data() {
        QTest::addColumn<QVariant>("dia");
        QTest::addColumn<QVariant>("mes");
        QTest::addColumn<QVariant>("ano");
        QTest::addColumn<QString>("alerta"); // empty: saved
        QTest::addColumn<QString>("foco");

        const QString dia31 = QStringLiteral("Dia inválido! Informe um dia entre 1 e 31 para o mês informado.");
        const QString mes = QStringLiteral("Mês inválido! Informe um mês entre 1 e 12.");
        QTest::newRow("dia 45") << QVariant(45) << QVariant(1) << QVariant() << dia31 << "VL_DIA";
        QTest::newRow("dia 0") << QVariant(0) << QVariant(1) << QVariant() << dia31 << "VL_DIA";
        QTest::newRow("mês 13") << QVariant(10) << QVariant(13) << QVariant() << mes << "VL_MES";
        QTest::newRow("mês 0") << QVariant(10) << QVariant(0) << QVariant() << mes << "VL_MES";
        QTest::newRow("31 de abril") << QVariant(31) << QVariant(4) << QVariant()
                                     << "Dia inválido! Informe um dia entre 1 e 30 para o mês informado."
                                     << "VL_DIA";
        QTest::newRow("29/02 sem ano") << QVariant(29) << QVariant(2) << QVariant() << QString() << QString();
        QTest::newRow("29/02/2023") << QVariant(29) << QVariant(2) << QVariant(2023)
                                    << "Dia inválido! Informe um dia entre 1 e 28 para o mês informado."
                                    << "VL_DIA";
        QTest::newRow("29/02/2024") << QVariant(29) << QVariant(2) << QVariant(2024) << QString() << QString();
        QTest::newRow("31/12") << QVariant(31) << QVariant(12) << QVariant() << QString() << QString();
    }
    void feriadoDiaEMesConferidos() {
        QFETCH(QVariant, dia);
        QFETCH(QVariant, mes);
        QFETCH(QVariant, ano);
        QFETCH(QString, alerta);
        QFETCH(QString, foco);

        auto lista = abrir<TFrmCadFeriado>();
        lista->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lista.get()));
        QTest::mouseClick(lista->btnIncluir, Qt::LeftButton);
        QVERIFY(lista->Ficha());
        DataSet& ds = *lista->fdqCadastro;
        QVERIFY(ds.SetValor(QStringLiteral("DS_FERIADO"), QStringLiteral("Teste")));
        QVERIFY(ds.SetValor(QStringLiteral("VL_DIA"), dia));
        QVERIFY(ds.SetValor(QStringLiteral("VL_MES"), mes));
        QVERIFY(ds.SetValor(QStringLiteral("VL_ANO"), ano));
        gravar(*lista);
        const int gravados =
            escalar(QStringLiteral("SELECT COUNT(*) FROM CADASTRO_FERIADO WHERE DS_FERIADO = 'Teste'")).toInt();
        if (alerta.isEmpty()) {
            QCOMPARE(mensagens(TDialogos::Tipo::Alerta), QStringList());
            QCOMPARE(gravados, 1);
            QVERIFY(!lista->Ficha());
        } else {
            QCOMPARE(mensagens(TDialogos::Tipo::Alerta), QStringList{alerta});
            QCOMPARE(gravados, 0);
            QVERIFY(lista->Ficha());
            QCOMPARE(ds.State(), DataSet::dsInsert);
            QCOMPARE(QApplication::focusWidget(), lista->Ficha()->Controle(foco));
            QVERIFY(auditorias().isEmpty());
        }
    }
};

QTEST_MAIN(TstCadastrosSimples)
#include "tst_cadastros_simples.moc"
