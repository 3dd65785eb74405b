// The automatic journey generator: the walk over positions and messages, the review of the
// proposal and the generation with its checks, history, queue and all-or-nothing write.
#include "core/TdConexao.h"
#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "framework/DataSet.h"
#include "framework/uGrade.h"
#include "journey/uFrmJornadaAutomatizada.h"
#include "journey/uTelasJornada.h"
#include "lib/ui/uDialogos.h"
#include "tests/jornada/FixtureJornada.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// The SQL literals and expected texts in the tests repeat these ids as plain digits:
// "1|2024-03-04|7|E" is driver 1, user 7, and the rows of eventosAnteriores carry driver 1,
// vehicle 100 and client 1. Changing a constant therefore means changing those texts as well.
constexpr int Motorista = 1;
constexpr int Cliente = 1;      // stop event 8, stops count from 10 minutes
constexpr int OutroCliente = 2; // stop event 7, stops count from 60 minutes
constexpr int Usuario = 7;
constexpr int Veiculo = 100;

using Frm = TFrmJornadaAutomatizada;

// The proposal as "code dd HH:mm place" texts.
QStringList Proposta(const Frm& frm) {
    QStringList r;
    for (const EventoProposto& e : frm.fdmJornada->Linhas())
        r << QStringLiteral("%1 %2 %3")
                 .arg(e.cdEvento)
                 .arg(e.dataIni.toString(QStringLiteral("dd HH:mm")), e.dsPosicao);
    return r;
}
// Durations come as the texts the form stores in tempoEvento, in list order. Hours run past a day
// instead of wrapping, so a stop from day 5 01:30 to day 6 06:00 reads "28:30:00".
QStringList Duracoes(const Frm& frm) {
    QStringList r;
    for (const EventoProposto& e : frm.fdmJornada->Linhas())
        r << e.tempoEvento;
    return r;
}

// A long stop between two drives (client 1): 1, 7, 5, 8, 5.
const QStringList ParadaLonga{"08:00|D|0|-1", "08:05|L|60|-1", "08:10|L|60|-1", "08:15|D|0|-1",
                              "08:30|D|0|-1", "08:40|L|60|-1", "08:50|L|60|-1"};
// Three days, the vehicle changing on the last one (client 1): 1, 7, 5, 8, 5.
const QStringList TresDias{"04 21:50|D|0|-1",      "04 22:00|D|0|-1",    "04 22:10|L|60|-1",
                           "05 01:00|L|60|-1",     "05 01:30|D|0|-1",    "05 02:00|D|0|-1",
                           "06 06:00|L|60|-1|200", "06 07:00|D|0|-1|200"};
} // namespace

// Each test follows one path: carregar fills a temporary movement table, abrirMovimento opens it
// on the clicked row, and abrir shows the generator and runs the test's steps on the form through
// a display hook. The results are then read back from the journey, history and queue tables and
// from the recorded dialog messages. init rebuilds the stored data before each test, so the tests
// do not depend on their order.
class TstJornadaAutomatizada : public QObject, FixtureJornada {
    Q_OBJECT

public:
    // The base class receives the text "NULL", which is also what the expected rows, such as those
    // in Anteriores, carry where DT_FIM is null.
    TstJornadaAutomatizada() : FixtureJornada(QStringLiteral("NULL")) {}

private:
    // Rows "[dd ]HH:mm|ignition|speed|event[|vehicle]" of March 2024 (day 4 when omitted); the
    // place of each row is "Rua HH:mm".
    void carregar(const QStringList& movimento) {
        // The movement table lives through the whole run, so the rows of the previous test are
        // removed before the new ones go in.
        QVERIFY(sql(QStringLiteral("DELETE FROM MOV_TESTE")));
        // ORDEM records the position in the list. abrirMovimento sorts by it after the time, so
        // rows with the same time keep the order in which the test wrote them.
        int ordem = 0;
        for (const QString& linha : movimento) {
            // For "06 06:00|L|60|-1|200" the row gets 2024-03-06 06:00:00, place "Rua 06:00",
            // ignition L, speed 60, event -1 and vehicle 200. Without the day and the vehicle,
            // "08:05|L|60|-1" falls on day 4 with vehicle 100.
            const QStringList c = linha.split(QLatin1Char('|'));
            QString quando = c[0];
            if (!quando.contains(QLatin1Char(' ')))
                quando = QStringLiteral("04 ") + quando;
            // The place is built from the time without the day, so rows at the same time on
            // different days would share a place name.
            const QString hora = quando.section(QLatin1Char(' '), 1);
            // The vehicle fills %6 and the event %7, the reverse of their order in the text row,
            // because the column list names CD_VEICULO first. A failed QVERIFY leaves this helper
            // only: the test is marked as failed but its caller goes on.
            QVERIFY(
                sql(QStringLiteral("INSERT INTO MOV_TESTE (ORDEM, DT_HORA_POS, DS_POSICAO, VL_LATITUDE, "
                                   "VL_LONGITUDE, DS_IGNICAO, VL_VELOCIDADE, CD_VEICULO, CD_EVENTO) VALUES "
                                   "(%1, '2024-03-%2:00', 'Rua %3', -23.5, -46.6, '%4', %5, %6, %7)")
                        .arg(++ordem)
                        .arg(quando, hora, c[1], c[2])
                        .arg(c.size() > 4 ? c[4] : QString::number(Veiculo), c[3])));
        }
    }
    // The row position counts from zero: 0 is the oldest row and 1 the second. The caller owns the
    // data set and must keep it alive while the form is open. An open error is only logged, since
    // QVERIFY does a bare return and cannot be used in a function that returns a value.
    std::unique_ptr<DataSet> abrirMovimento(int clicada) {
        auto ds = std::make_unique<DataSet>();
        ds->SetSQL(QStringLiteral(
            "SELECT DT_HORA_POS, DS_POSICAO, VL_LATITUDE, VL_LONGITUDE, DS_IGNICAO, "
            "VL_VELOCIDADE, CD_VEICULO, CD_EVENTO FROM MOV_TESTE ORDER BY DT_HORA_POS, ORDEM"));
        if (!ds->Open())
            qWarning() << ds->UltimoErro();
        ds->SetRecNo(clicada);
        return ds;
    }
    // Opens the generator through its entry point and runs acao while it is shown.
    bool abrir(DataSet* ds, const std::function<void(Frm&)>& acao) {
        // The hook must be set before the entry point is called, because that call shows the form.
        // It captures acao and other locals by reference, so it is cleared before this function
        // returns. A failed check inside acao leaves the lambda only, which is why tests copy what
        // they need into outer variables and check it afterwards.
        Frm::DefinirGanchoExibir([&](Frm& frm) {
            frm.resize(700, 500);
            acao(frm);
        });
        // The result tells whether the journey was written: the tests expect false after a
        // refusal, a cancel or a form closed without generating, and true after a successful
        // write.
        const bool r = AbreJornadaAutomatizada(nullptr, ds, Motorista);
        Frm::DefinirGanchoExibir({});
        return r;
    }
    // Row and column are those of the grid's filter model, the one the view displays, so they
    // count what is on screen. The cell must have a valid rectangle, because the clicks are sent
    // to its centre in the viewport.
    static void duploClique(Frm& frm, int linha, int coluna) {
        QTableView* t = frm.GGrid->tabela();
        const QRect r = t->visualRect(frm.GGrid->filtro()->index(linha, coluna));
        QVERIFY(r.isValid());
        // The view takes a double click only on the cell the first click pressed.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void gerar(Frm& frm) { QTest::mouseClick(frm.btnGerar, Qt::LeftButton); }
    // Events of the driver, oldest first.
    QStringList eventos() {
        // The key breaks ties on the start time. The generated events 1 and 7 both start at 22:00
        // in TresDias, and without the second sort column their order in the result would not be
        // fixed.
        return linhas(QStringLiteral("SELECT CD_EVENTO, DT_INICIO, DT_FIM, CD_VEICULO, VL_EDITADO, "
                                     "VL_ORIGEM, CD_CLIENTE, DS_POSICAO_INI "
                                     "FROM JORNADA_POSICAO ORDER BY DT_INICIO, CD_JORNADA_POSICAO"));
    }
    // Stored before the generated journey of TresDias: an open event and, after it, an excluded one.
    void eventosAnteriores() {
        // The open event at 20:00 is the one a generation should close. The excluded one, marked
        // by VL_EDITADO 3, is nearer to the new journey and also has no end, so it shows that the
        // search for the previous event passes over excluded rows.
        QVERIFY(sql(QStringLiteral("INSERT INTO JORNADA_POSICAO (CD_MOTORISTA, CD_VEICULO, CD_CLIENTE, "
                                   "CD_EVENTO, DT_INICIO, DT_FIM, "
                                   "DS_POSICAO_INI, VL_ORIGEM, VL_EDITADO) VALUES "
                                   "(1, 100, 1, 5, '2024-03-04 20:00:00', NULL, 'Antes', 1, 0), "
                                   "(1, 100, 1, 7, '2024-03-04 21:00:00', NULL, 'Excluído', 1, 3)")));
    }
    const QStringList Anteriores{"5|2024-03-04 20:00:00|NULL|100|0|1|1|Antes",
                                 "7|2024-03-04 21:00:00|NULL|100|3|1|1|Excluído"};

private slots:
    void initTestCase() {
        QVERIFY(abrirSessao(QStringLiteral("jornada_auto"), QStringLiteral("ConJornadaAuto")));
        QString erro;
        // A temporary table belongs to the connection that creates it, so it is created once on
        // the session's connection and emptied by carregar instead of being dropped after each
        // test.
        QVERIFY2(banco().executarNativo(
                     QStringLiteral(
                         "CREATE TEMP TABLE MOV_TESTE (ORDEM INTEGER, DT_HORA_POS DATETIME, DS_POSICAO TEXT, "
                         "VL_LATITUDE FLOAT, VL_LONGITUDE FLOAT, DS_IGNICAO TEXT, VL_VELOCIDADE FLOAT, "
                         "CD_VEICULO INT, CD_EVENTO INT)"),
                     &erro),
                 qPrintable(erro));
    }

    void init() {
        // The session is entered again for each test because caminhada may have switched it to the
        // other client.
        SessaoTeste::entrar(*m_sessao, Usuario, Cliente);
        // History rows point at journey rows through CD_POSICAO, so they are deleted before them.
        // The clients go last and are inserted again before the driver that belongs to one of
        // them.
        for (const char* t : {"TB_FILA_JOR_MOTORISTAS", "JORNADA_POSICAO_HISTORICO", "JORNADA_POSICAO",
                              "CADASTRO_MOTORISTAS", "CADASTRO_CLIENTES"})
            QVERIFY(sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        // The last two columns drive the stop rule in the walk: client 1 gets event 8 for stops
        // from 10 minutes, client 2 event 7 for stops from 60 minutes.
        QVERIFY(sql(QStringLiteral(
            "INSERT INTO CADASTRO_CLIENTES (CD_CLIENTE, NM_FANTASIA, VL_ATIVO, CD_EVENTO_PARADA, "
            "VL_TEMPO_GERA_PARADA) VALUES (1, 'Transportes Teste', 1, 8, 10), "
            "(2, 'Outra Transportadora', 1, 7, 60)")));
        QVERIFY(inserirMotorista(Motorista, QStringLiteral("João da Silva"), Cliente));
        (*m_dialogos)->limpar();
    }
    // This also runs after a failed test, so neither a hook with dead references nor a simulated
    // failure reaches the next one.
    void cleanup() {
        Frm::DefinirGanchoExibir({});
        removerFalha();
    }

    void caminhada_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QStringList>("movimento");
        QTest::addColumn<int>("clicada");
        QTest::addColumn<QStringList>("esperado");

        // The row clicked is the second, so 07:50 is left out. The vehicle is stopped from 08:15
        // and moving again at 08:22, 7 minutes against the minimum of 10, so the drive begun at
        // 08:05 simply continues. The stop on the last row, 08:50, has nothing after it and yields
        // no event.
        QTest::newRow("parada curta absorvida na direção")
            << Cliente
            << QStringList{"07:50|D|0|-1", "08:00|D|0|-1",  "08:05|L|60|-1", "08:10|L|60|-1", "08:15|D|0|-1",
                           "08:20|D|0|-1", "08:22|L|60|-1", "08:40|L|60|-1", "08:50|D|0|-1"}
            << 1 << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "5 04 08:05 Rua 08:05"};
        // The stop from 08:15 to 08:40 passes the 10 minutes and becomes event 8. It starts at the
        // first stopped row but carries the place of the last one, "Rua 08:30".
        QTest::newRow("parada longa: direção, parada, direção")
            << Cliente << ParadaLonga << 0
            << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "5 04 08:05 Rua 08:05",
                           "8 04 08:15 Rua 08:30", "5 04 08:40 Rua 08:40"};
        // Same movement as the case before, but the 25 minutes stay below this client's 60. The 7
        // at 08:00 appears for both clients, so it is not the stop event taken from the client's
        // settings.
        QTest::newRow("parada longa abaixo do mínimo de outro cliente")
            << OutroCliente << ParadaLonga << 0
            << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "5 04 08:05 Rua 08:05"};
        // Message 2 at 09:00 gives two events, 2 and 9, and the drive and stops between 09:10 and
        // 09:45 yield nothing. Message 1 at 10:00 opens a new journey, this time followed by the
        // client's stop event 8, and the drive comes at 10:10.
        QTest::newRow("fim de jornada: nada até o início seguinte")
            << Cliente
            << QStringList{"08:00|D|0|-1", "08:05|L|60|-1", "08:30|L|60|-1", "09:00||0|2",    "09:10|L|60|-1",
                           "09:30|D|0|-1", "09:45|D|0|-1",  "10:00||0|1",    "10:10|L|60|-1", "10:30|L|60|-1"}
            << 0 << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "5 04 08:05 Rua 08:05",
                                "2 04 09:00 Rua 09:00", "9 04 09:00 Rua 09:00", "1 04 10:00 Rua 10:00",
                                "8 04 10:00 Rua 10:00", "5 04 10:10 Rua 10:10"};
        // Message 1 at 08:30 adds no second start, since the journey from 08:00 is still open. It
        // does count as stopped time: 08:30 to 08:40 is exactly 10 minutes, which is enough for
        // event 8. The place is that of 08:00, the last row with the ignition off.
        QTest::newRow("início com jornada aberta ignorado")
            << Cliente << QStringList{"08:00|D|0|-1", "08:05|L|60|-1", "08:30||0|1", "08:40|L|60|-1"} << 0
            << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "5 04 08:05 Rua 08:05",
                           "8 04 08:30 Rua 08:00"};
        // A message with code 0 at 08:20 neither ends the drive nor starts a stop, so nothing is
        // proposed after 08:05.
        QTest::newRow("mensagem sem evento não interrompe")
            << Cliente << QStringList{"08:00|D|0|-1", "08:05|L|60|-1", "08:20||0|0", "08:30|L|60|-1"} << 0
            << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "5 04 08:05 Rua 08:05"};
        // Speeds 5 and 4 with the ignition on do not count as driving, so there is no event 5. The
        // stop runs from the clicked row, and its event 8 shares the 08:00 start with events 1 and
        // 7.
        QTest::newRow("ignição ligada parado não é movimento")
            << Cliente << QStringList{"08:00|D|0|-1", "08:05|L|5|-1", "08:30|L|4|-1"} << 0
            << QStringList{"1 04 08:00 Rua 08:00", "7 04 08:00 Rua 08:00", "8 04 08:00 Rua 08:00"};
        // With no row after the clicked one, the opening pair and the drive all start at 08:10.
        QTest::newRow("clicada na última linha")
            << Cliente << QStringList{"08:00|D|0|-1", "08:10|L|60|-1"} << 1
            << QStringList{"1 04 08:10 Rua 08:10", "7 04 08:10 Rua 08:10", "5 04 08:10 Rua 08:10"};
        // Clicking the end message still opens a journey with 1 and 7, then closes it at the same
        // instant with 2 and 9. The drive at 18:30 is not proposed.
        QTest::newRow("fim de jornada clicado")
            << Cliente << QStringList{"08:00|D|0|-1", "18:00||0|2", "18:30|L|60|-1", "19:00|D|0|-1"} << 1
            << QStringList{"1 04 18:00 Rua 18:00", "7 04 18:00 Rua 18:00", "2 04 18:00 Rua 18:00",
                           "9 04 18:00 Rua 18:00"};
    }
    void caminhada() {
        QFETCH(int, cliente);
        QFETCH(QStringList, movimento);
        QFETCH(int, clicada);
        QFETCH(QStringList, esperado);
        // Replaces the session made by init, so that the stop event and minimum time come from the
        // client of this case.
        SessaoTeste::entrar(*m_sessao, Usuario, cliente);
        carregar(movimento);
        auto ds = abrirMovimento(clicada);
        QCOMPARE(ds->RecordCount(), movimento.size());
        QStringList proposta;
        // No row has position -2, so the comparison below also fails if the hook never ran.
        int linhaDuranteExibicao = -2;
        const bool gravou = abrir(ds.get(), [&](Frm& frm) {
            QCOMPARE(frm.windowTitle(), QStringLiteral("Geração de jornada"));
            QCOMPARE(frm.memJustificativa->toPlainText(), QStringLiteral("Ajuste manual de jornada"));
            proposta = Proposta(frm);
            linhaDuranteExibicao = ds->RecNo();
        });
        QCOMPARE(proposta, esperado);
        QCOMPARE(linhaDuranteExibicao, clicada); // back on the clicked row
        QVERIFY(!gravou);
        QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO")), 0);
    }

    // Each event ends where the next begins (durations beyond 24 hours); the last lasts zero.
    void duracoes() {
        carregar(TresDias);
        auto ds = abrirMovimento(1);
        abrir(ds.get(), [&](Frm& frm) {
            // The first row, 21:50, comes before the clicked one and is left out. The stop starts
            // at 01:30 but shows the place of 02:00, the last row before the vehicle moved again.
            QCOMPARE(Proposta(frm),
                     (QStringList{"1 04 22:00 Rua 22:00", "7 04 22:00 Rua 22:00", "5 04 22:10 Rua 22:10",
                                  "8 05 01:30 Rua 02:00", "5 06 06:00 Rua 06:00"}));
            // From 22:10 to 01:30 the next day is 03:20:00, and from day 5 01:30 to day 6 06:00 is
            // 28:30:00. The last event has no successor and ends where it starts.
            QCOMPARE(Duracoes(frm),
                     (QStringList{"00:00:00", "00:10:00", "03:20:00", "28:30:00", "00:00:00"}));
            const auto& l = frm.fdmJornada->Linhas();
            for (int i = 0; i + 1 < l.size(); ++i)
                QCOMPARE(l[i].dataFim, l[i + 1].dataIni);
            QCOMPARE(l.last().dataFim, l.last().dataIni);
            QCOMPARE(l[2].dsEvento, QStringLiteral("Direção"));
            // The grid shows the four columns of the list.
            QStringList titulos;
            for (int c : frm.GGrid->colunasVisiveisEmOrdem())
                titulos << frm.GGrid->titulo(c);
            QCOMPARE(titulos, (QStringList{"Evento", "Dt. Início", "Tempo Evento", ""}));
            QCOMPARE(frm.GGrid->textoCelula(3, TTabelaJornada::DATA_INI),
                     QStringLiteral("05/03/2024 01:30:00"));
        });
    }

    void exclusaoNaRevisao_data() {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QStringList>("eventos");
        QTest::addColumn<QStringList>("duracoes");
        // With the drive at 08:40 gone, the stop at 08:15 loses its 25 minutes and shows zero, as
        // the last event of the list.
        QTest::newRow("última: a anterior passa a última, com duração zero")
            << 4 << int(TTabelaJornada::CONTROLE) << QStringList{"1", "7", "5", "8"}
            << QStringList{"00:00:00", "00:05:00", "00:10:00", "00:00:00"};
        // With the stop at 08:15 gone, the drive from 08:05 runs to the next start, 08:40, and
        // grows from 10 to 35 minutes. The two drives stay as separate events.
        QTest::newRow("do meio: a anterior vai até a seguinte")
            << 3 << int(TTabelaJornada::CONTROLE) << QStringList{"1", "7", "5", "5"}
            << QStringList{"00:00:00", "00:05:00", "00:35:00", "00:00:00"};
        QTest::newRow("fora da coluna de exclusão: nada")
            << 4 << int(TTabelaJornada::DS_EVENTO) << QStringList{"1", "7", "5", "8", "5"}
            << QStringList{"00:00:00", "00:05:00", "00:10:00", "00:25:00", "00:00:00"};
    }
    void exclusaoNaRevisao() {
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(QStringList, eventos);
        QFETCH(QStringList, duracoes);
        carregar(ParadaLonga);
        auto ds = abrirMovimento(0);
        abrir(ds.get(), [&](Frm& frm) {
            QCOMPARE(frm.fdmJornada->RecordCount(), 5);
            duploClique(frm, linha, coluna);
            QStringList codigos;
            for (const EventoProposto& e : frm.fdmJornada->Linhas())
                codigos << QString::number(e.cdEvento);
            QCOMPARE(codigos, eventos);
            QCOMPARE(Duracoes(frm), duracoes);
            QCOMPARE(frm.fdmJornada->Linhas().last().dataFim, frm.fdmJornada->Linhas().last().dataIni);
        });
        QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO")), 0);
    }

    void gerarRecusado_data() {
        QTest::addColumn<QString>("justificativa");
        QTest::addColumn<bool>("esvaziar");
        QTest::addColumn<QString>("alerta");
        // Spaces, tabs and line breaks count as no justification.
        QTest::newRow("justificativa em branco") << QStringLiteral("  \n\t ") << false
                                                 << QStringLiteral("Obrigatório informar uma justificativa!");
        QTest::newRow("sem eventos") << QStringLiteral("Ajuste") << true
                                     << QStringLiteral("Nenhum evento para ser inserido!");
    }
    void gerarRecusado() {
        QFETCH(QString, justificativa);
        QFETCH(bool, esvaziar);
        QFETCH(QString, alerta);
        carregar(ParadaLonga);
        auto ds = abrirMovimento(0);
        const bool gravou = abrir(ds.get(), [&](Frm& frm) {
            frm.memJustificativa->setPlainText(justificativa);
            // The handler is called directly, always on row 0, until the list is empty. The loop
            // ends because a call on the CONTROLE column removes that row.
            while (esvaziar && !frm.fdmJornada->IsEmpty())
                frm.GGridDblClick(0, TTabelaJornada::CONTROLE);
            gerar(frm);
            QVERIFY(frm.isVisible()); // still open
            QCOMPARE(mensagens(TDialogos::Tipo::Alerta), QStringList{alerta});
            QTest::mouseClick(frm.btnCancelar, Qt::LeftButton);
            QVERIFY(!frm.isVisible());
        });
        QVERIFY(!gravou);
        QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO")), 0);
        QCOMPARE(contar(QStringLiteral("TB_FILA_JOR_MOTORISTAS")), 0);
    }

    // A stored event whose end falls strictly inside the proposal asks first; "no" writes nothing.
    void conflito_data() {
        QTest::addColumn<int>("editado");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("pergunta");
        // The proposal spans its first start to its last, 08:00 to 08:40. The stored event begins
        // at 07:00 in each case, so what varies is where it ends: 08:20 lies inside and raises the
        // question, while an end exactly on either limit does not.
        QTest::newRow("fim dentro do período")
            << 0 << Cliente << QStringLiteral("2024-03-04 08:20:00") << true;
        QTest::newRow("evento corrigido") << 2 << Cliente << QStringLiteral("2024-03-04 08:20:00") << true;
        QTest::newRow("evento excluído") << 3 << Cliente << QStringLiteral("2024-03-04 08:20:00") << false;
        QTest::newRow("fim no primeiro início")
            << 0 << Cliente << QStringLiteral("2024-03-04 08:00:00") << false;
        QTest::newRow("fim no último início")
            << 0 << Cliente << QStringLiteral("2024-03-04 08:40:00") << false;
        QTest::newRow("de outro cliente")
            << 0 << OutroCliente << QStringLiteral("2024-03-04 08:20:00") << false;
    }
    void conflito() {
        QFETCH(int, editado);
        QFETCH(int, cliente);
        QFETCH(QString, fim);
        QFETCH(bool, pergunta);
        QVERIFY(sql(
            QStringLiteral("INSERT INTO JORNADA_POSICAO (CD_MOTORISTA, CD_VEICULO, CD_CLIENTE, CD_EVENTO, "
                           "DT_INICIO, DT_FIM, VL_ORIGEM, VL_EDITADO) VALUES "
                           "(1, 100, %1, 5, '2024-03-04 07:00:00', '%2', 1, %3)")
                .arg(cliente)
                .arg(fim)
                .arg(editado)));
        carregar(ParadaLonga);
        auto ds = abrirMovimento(0);
        (*m_dialogos)->respostas = {false};
        // The prepared answer is "no". A refused question leaves the form open, whereas a write
        // without a question closes it, so visibility must match pergunta.
        const bool gravou = abrir(ds.get(), [&](Frm& frm) {
            gerar(frm);
            QCOMPARE(frm.isVisible(), pergunta);
        });
        const QStringList perguntas = mensagens(TDialogos::Tipo::Questao);
        if (pergunta) {
            QCOMPARE(perguntas,
                     QStringList{QStringLiteral(
                         "Existem eventos dentro do período selecionado, ajuste antes de prosseguir!\n\n"
                         "Períodos a inserir: 04/03/2024 08:00:00 até 04/03/2024 08:40:00.\n"
                         "Deseja continuar?")});
            QVERIFY(!gravou);
            QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO")), 1);
            // The stored event keeps its end: refusing happens before the step that changes
            // earlier events.
            QCOMPARE(linhas(QStringLiteral("SELECT DT_FIM FROM JORNADA_POSICAO")), QStringList{fim});
            QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO_HISTORICO")), 0);
            QCOMPARE(contar(QStringLiteral("TB_FILA_JOR_MOTORISTAS")), 0);
        } else {
            QVERIFY(perguntas.isEmpty());
            QVERIFY(gravou);
            // The stored event plus the five generated ones.
            QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO")), 6);
        }
    }

    void conflitoAceito() {
        QVERIFY(sql(
            QStringLiteral("INSERT INTO JORNADA_POSICAO (CD_MOTORISTA, CD_VEICULO, CD_CLIENTE, CD_EVENTO, "
                           "DT_INICIO, DT_FIM, VL_ORIGEM, VL_EDITADO) VALUES "
                           "(1, 100, 1, 5, '2024-03-04 08:10:00', '2024-03-04 08:20:00', 1, 0)")));
        carregar(ParadaLonga);
        auto ds = abrirMovimento(0);
        (*m_dialogos)->respostas = {true};
        // With "yes" the five events are added beside the stored one, which lies wholly inside the
        // period and is not removed.
        QVERIFY(abrir(ds.get(), [&](Frm& frm) { gerar(frm); }));
        QCOMPARE(mensagens(TDialogos::Tipo::Questao).size(), 1);
        QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO")), 6);
    }

    // The events, each with its history row of kind 1, the previous event closed and every day
    // from the first to the last start queued.
    void gerarGrava() {
        eventosAnteriores();
        carregar(TresDias);
        auto ds = abrirMovimento(1);
        QVERIFY(abrir(ds.get(), [&](Frm& frm) {
            gerar(frm);
            QVERIFY(!frm.isVisible());
        }));
        // The earlier event without an end raises no question: it is closed instead of being
        // treated as a conflict.
        QVERIFY((*m_dialogos)->mensagens.isEmpty());
        // The open event ends at 22:00, the first generated start, while the excluded one keeps
        // its null end. Generated rows have a null DT_FIM, although the proposal showed ends, and
        // carry VL_EDITADO 1 and VL_ORIGEM 3. The stop at 01:30 is stored with vehicle 200, that
        // of the row at 06:00 on day 6 which ends it, not vehicle 100 of the stopped rows.
        QCOMPARE(eventos(), (QStringList{"5|2024-03-04 20:00:00|2024-03-04 22:00:00|100|0|1|1|Antes",
                                         Anteriores[1], "1|2024-03-04 22:00:00|NULL|100|1|3|1|Rua 22:00",
                                         "7|2024-03-04 22:00:00|NULL|100|1|3|1|Rua 22:00",
                                         "5|2024-03-04 22:10:00|NULL|100|1|3|1|Rua 22:10",
                                         "8|2024-03-05 01:30:00|NULL|200|1|3|1|Rua 02:00",
                                         "5|2024-03-06 06:00:00|NULL|200|1|3|1|Rua 06:00"}));
        // The inner join keeps only history rows whose CD_POSICAO matches a stored event, so five
        // lines also prove that each one is linked. User 7 and the form's default justification
        // are stored with them.
        QCOMPARE(
            linhas(QStringLiteral(
                "SELECT H.CD_EVENTO, H.DT_INICIO, H.CD_VEICULO, H.CD_MOTORISTA, H.CD_CLIENTE, H.VL_ORIGEM, "
                "H.VL_ORIGEM_HISTORICO, H.CD_USUARIO, H.JUSTIFICATIVA FROM JORNADA_POSICAO_HISTORICO H "
                "INNER JOIN JORNADA_POSICAO P ON P.CD_JORNADA_POSICAO = H.CD_POSICAO "
                "ORDER BY H.CD_POSICAO_HISTORICO")),
            (QStringList{"1|2024-03-04 22:00:00|100|1|1|3|1|7|Ajuste manual de jornada",
                         "7|2024-03-04 22:00:00|100|1|1|3|1|7|Ajuste manual de jornada",
                         "5|2024-03-04 22:10:00|100|1|1|3|1|7|Ajuste manual de jornada",
                         "8|2024-03-05 01:30:00|200|1|1|3|1|7|Ajuste manual de jornada",
                         "5|2024-03-06 06:00:00|200|1|1|3|1|7|Ajuste manual de jornada"}));
        // Starts run from day 4 to day 6, giving one queue row for each of the three days.
        QCOMPARE(linhas(QStringLiteral(
                     "SELECT CD_MOTORISTA, DT_JORNADA, CD_USUARIO, ORIGEM FROM TB_FILA_JOR_MOTORISTAS "
                     "ORDER BY DT_JORNADA")),
                 (QStringList{"1|2024-03-04|7|E", "1|2024-03-05|7|E", "1|2024-03-06|7|E"}));
        QCOMPARE(contar(QStringLiteral("TB_FILA_JOR_MOTORISTAS WHERE DT_HORA IS NULL")), 0);
    }

    // A failure in the write leaves nothing of it: no event, no history, no queue row and the
    // previous event still open.
    void falhaNoMeio() {
        const QString tabela = QStringLiteral("JORNADA_POSICAO_HISTORICO");
        eventosAnteriores();
        // The failure is placed on the history table, so the events themselves can be written
        // before the error occurs and the test shows that they are undone.
        QVERIFY(criarFalha(tabela));
        carregar(TresDias);
        auto ds = abrirMovimento(1);
        const bool gravou = abrir(ds.get(), [&](Frm& frm) {
            gerar(frm);
            QVERIFY(frm.isVisible());
        });
        QVERIFY(!gravou);
        const QStringList erros = mensagens(TDialogos::Tipo::Erro);
        QCOMPARE(erros.size(), 1);
        QVERIFY2(erros[0].startsWith(QStringLiteral("Erro ao gravar! Verifique com o suporte.\n")),
                 qPrintable(erros[0]));
        QVERIFY2(erros[0].contains(QStringLiteral("falha simulada")), qPrintable(erros[0]));
        // The event at 20:00 has its null end again, so closing it belongs to the same transaction
        // as the inserts.
        QCOMPARE(eventos(), Anteriores);
        QCOMPARE(contar(QStringLiteral("JORNADA_POSICAO_HISTORICO")), 0);
        QCOMPARE(contar(QStringLiteral("TB_FILA_JOR_MOTORISTAS")), 0);
        // A transaction left open would carry over into the following tests, which share this
        // connection.
        QVERIFY(!banco().emTransacao());
    }

    // A failed recalculation request is shown and keeps the journey.
    void falhaNaFila() {
        eventosAnteriores();
        // Here the failure hits the queue, with its own message text so that the error shown can
        // be told apart from the default one.
        QVERIFY(criarFalha(QStringLiteral("TB_FILA_JOR_MOTORISTAS"), {}, QStringLiteral("fila fora")));
        carregar(TresDias);
        auto ds = abrirMovimento(1);
        const bool gravou = abrir(ds.get(), [&](Frm& frm) { gerar(frm); });
        // The result is still true: the queue request is not part of the all-or-nothing write, so
        // its error is reported without undoing the journey.
        QVERIFY(gravou);
        const QStringList erros = mensagens(TDialogos::Tipo::Erro);
        QCOMPARE(erros.size(), 1);
        QVERIFY2(erros[0].contains(QStringLiteral("fila fora")), qPrintable(erros[0]));
        // History rows still present while the queue is empty show that the journey was kept.
        QVERIFY(contar(QStringLiteral("JORNADA_POSICAO_HISTORICO")) > 0);
        QCOMPARE(contar(QStringLiteral("TB_FILA_JOR_MOTORISTAS")), 0);
        QVERIFY(!banco().emTransacao());
    }
};

QTEST_MAIN(TstJornadaAutomatizada)
#include "tst_jornada_automatizada.moc"
