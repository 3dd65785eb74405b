// The event dialog, the history view and the observations screen, driven as an operator would:
// modes and fields, lookups, Enter as Tab, the checks in order, the rows written and their
// order, companions, queue days, one transaction per save, and the notes of a driver.
#include "core/TdConexao.h"
#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "framework/DataSet.h"
#include "framework/uCamposDB.h"
#include "framework/uFPadraoPesquisaIndividual.h"
#include "framework/uGrade.h"
#include "journey/uFrmEdicaoJornada.h"
#include "journey/uFrmEdicaoJornadaHistorico.h"
#include "journey/uFrmObservacao.h"
#include "journey/uTelasJornada.h"
#include "lib/ui/uDialogos.h"
#include "tests/jornada/FixtureJornada.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Opens the journey dialogs against a test database, acts on them as an operator and compares the
// rows, messages and screen state they leave with expected text. A test arms a static display
// hook, calls the entry function that shows the dialog, and the hook does the typing and clicking
// before control returns to the checks. The session, the database and the recorded messages are
// shared by the whole run, so each test starts from reseeded tables and ends with hooks and
// failure triggers removed. Triggers also log writes into a table, which lets tests check the
// order of writes as well as the final rows.
Q_DECLARE_METATYPE(tpModo)

namespace {

// The session is logged in as Cliente, so rows of OutroCliente exist to prove that they stay out
// of lookups and note lists.
constexpr int Cliente = 1;
constexpr int OutroCliente = 2;
// Rows written on the operator's behalf carry 7, while the snapshot of an original event carries
// user 1, seeded as 'Sistema'. Keeping the two apart lets the history checks tell who each row is
// attributed to.
constexpr int Usuario = 7;
constexpr int Motorista = 1;
constexpr int Veiculo = 10;
constexpr int OutroVeiculo = 11;
constexpr int EventoRastreador = 100; // driving, from a tracker, never edited
// Must match the DT_INICIO that recriarDados() inserts for EventoRastreador, because abrir() hands
// this value to the dialog as the current start of the event.
const QDateTime InicioRastreador(QDate(2024, 3, 10), QTime(8, 0, 0));

using SessaoTeste::digitar;

// What the operator does inside the dialog; the dialog is shown while it runs.
using Acao = std::function<void(TFrmEdicaoJornada&)>;

} // namespace

// QObject has to be the first base because moc requires it. The fixture is built with its default
// arguments, so a null column reads "null" in the expected rows and an empty field between two
// bars means an empty string.
class TstEdicaoJornada : public QObject, FixtureJornada {
    Q_OBJECT

    QStringList ordem() { return linhas(QStringLiteral("SELECT TEXTO FROM ORDEM_ESCRITA ORDER BY ID")); }
    // One line per history row of the event, oldest key first. The tests pick fields by position:
    // 0 is the kind of history row, 1 the user and 2 the justification, so a new column belongs at
    // the end. The kinds seen in the tests are 0 original, 1 inserted, 2 corrected, 3 deleted and
    // 4 restored.
    QStringList historico(qint64 chave) {
        return linhas(
            QStringLiteral("SELECT VL_ORIGEM_HISTORICO, CD_USUARIO, JUSTIFICATIVA, CD_MOTORISTA, CD_VEICULO, "
                           "CD_EVENTO, DT_INICIO, VL_ORIGEM, CD_CLIENTE FROM JORNADA_POSICAO_HISTORICO "
                           "WHERE CD_POSICAO = %1 ORDER BY CD_POSICAO_HISTORICO")
                .arg(chave));
    }
    // The event as one line in the order edited mark, origin, driver, vehicle, event type, start
    // and client. The untouched seed row reads "0|1|1|10|5|2024-03-10 08:00:00|1". filaDoDia()
    // takes the start from position 5, so the column order matters.
    QString evento(qint64 chave) {
        const QStringList l =
            linhas(QStringLiteral("SELECT VL_EDITADO, VL_ORIGEM, CD_MOTORISTA, CD_VEICULO, CD_EVENTO, "
                                  "DT_INICIO, CD_CLIENTE FROM JORNADA_POSICAO "
                                  "WHERE CD_JORNADA_POSICAO = %1")
                       .arg(chave));
        // value(0) gives an empty string when the event has no row, where operator[] would assert,
        // so a lost row shows up as a failed comparison.
        return l.value(0);
    }
    // Queue rows in the order they were inserted, as driver, day, user and origin. A save by the
    // operator for 10 March reads "1|2024-03-10|7|E".
    QStringList fila() {
        return linhas(
            QStringLiteral("SELECT CD_MOTORISTA, DT_JORNADA, CD_USUARIO, ORIGEM FROM TB_FILA_JOR_MOTORISTAS "
                           "ORDER BY CD_FILA"));
    }
    // Alerts come from checks that keep the dialog open, errors from failures while writing. Tests
    // read them separately to tell a refused save from a broken one.
    QStringList alertas() const { return mensagens(TDialogos::Tipo::Alerta); }
    QStringList erros() const { return mensagens(TDialogos::Tipo::Erro); }

    // Runs the dialog through its entry point with the operator's actions.
    bool abrir(tpModo modo, const Acao& acao, int chave = EventoRastreador, int editadoAnt = 0,
               const QString& placa = QStringLiteral("ABC1D23"), int veiculo = Veiculo, int cdEvento = 5,
               const QString& dsEvento = QStringLiteral("Direção"),
               const QDateTime& inicio = InicioRastreador, bool escolher = false) {
        // The hook has to be in place before AbreEdicaoEvento() runs, since that call shows the
        // dialog and returns after it is done. The lambda captures acao by reference, so it must
        // not outlive this function.
        TFrmEdicaoJornada::DefinirGanchoExibir([&](TFrmEdicaoJornada& d) {
            d.activateWindow();
            // Focus checks and simulated keys depend on an active window. A window that never
            // becomes active gives a warning here, which helps to explain a focus failure further
            // on.
            if (!QTest::qWaitForWindowActive(&d))
                qWarning("janela não ficou ativa");
            // A QVERIFY or QCOMPARE that fails inside acao leaves just that lambda. The dialog
            // call still returns and the code after abrir() still runs, so later checks may fail
            // as a consequence of the first.
            acao(d);
        });
        // The result is the dialog's own answer: true after a successful save, false after a
        // cancel, a refused check or a failed write.
        const bool r = AbreEdicaoEvento(chave, editadoAnt, modo, QStringLiteral("João da Silva"), placa,
                                        dsEvento, Motorista, veiculo, cdEvento, inicio, escolher);
        // Drops the hook that refers to this call's acao. Leaving it installed would make the next
        // dialog run a lambda with dangling references.
        TFrmEdicaoJornada::DefinirGanchoExibir({});
        return r;
    }
    // Types the justification line by line, pressing Return between the parts. "   \n  " becomes
    // three blanks, one Return and two blanks, which gives a memo that is not empty but holds
    // nothing except white space.
    static void justificar(TFrmEdicaoJornada& d, const QString& j) {
        d.memJustificativa->setFocus();
        const QStringList partes = j.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < partes.size(); ++i) {
            // Return goes before every part except the first, so a text without a line break is
            // typed with no Return at all.
            if (i > 0)
                QTest::keyClick(d.memJustificativa, Qt::Key_Return);
            digitar(d.memJustificativa, partes[i]);
        }
    }
    static void gravar(TFrmEdicaoJornada& d) { QTest::mouseClick(d.btnGravar, Qt::LeftButton); }
    // Picks the lookup row whose text is escolha (the dialog types it and confirms).
    static void escolherNaPesquisa(const QString& escolha) {
        // This only arms the lookup; the click on the field that follows in the test opens it.
        // escolha is captured by value because the hook runs after this function has returned. The
        // hook stays installed until another one replaces it or cleanup() clears it.
        TFPadraoPesquisaIndividual::DefinirGanchoExibir([escolha](TFPadraoPesquisaIndividual& f) {
            f.MConsulta->clear();
            digitar(f.MConsulta, escolha);
            QTest::keyRelease(f.MConsulta, Qt::Key_A); // runs the search for the typed text
            // Walks the result rows, making each one current because Campo1() is read for the
            // current row. Return on the matching row confirms it. With no match the hook ends
            // without confirming, and the test then fails on the values it expected.
            for (int i = 0; i < f.Linhas(); ++i) {
                f.grdPrincipal->setCurrentIndex(f.grdPrincipal->model()->index(i, 0));
                if (f.Campo1() == escolha) {
                    QTest::keyClick(f.grdPrincipal, Qt::Key_Return);
                    return;
                }
            }
        });
    }
    // The date picker set as the operator types it.
    static void definirInicio(TFrmEdicaoJornada& d, const QDateTime& dt) {
        // Typing starts with the day section selected, so the first digit replaces the old day. 10
        // March 2024 08:15:30 is typed as "10032024081530", with no separators, in the same
        // section order as the display format.
        d.dtpIni->setFocus();
        d.dtpIni->setCurrentSection(QDateTimeEdit::DaySection);
        d.dtpIni->setSelectedSection(QDateTimeEdit::DaySection);
        // Each full section moves on to the next one, as the operator sees it.
        QTest::keyClicks(d.dtpIni, dt.toString(QStringLiteral("ddMMyyyyHHmmss")));
    }

    // Logs every write of the journey tables in order, rolled back with them.
    bool registrarOrdem() {
        // The log triggers write short marks: "evento+5" for an inserted event of type 5,
        // "evento=2" for an update that leaves VL_EDITADO at 2, "historico0:5" for a snapshot of
        // type 5 and "fila 2024-03-10" for a queued day. The && chain stops at the first statement
        // that fails, and IF NOT EXISTS makes a repeated call harmless.
        return nativo(QStringLiteral("CREATE TABLE IF NOT EXISTS ORDEM_ESCRITA (ID INTEGER PRIMARY KEY "
                                     "AUTOINCREMENT, TEXTO TEXT)")) &&
               nativo(QStringLiteral(
                   "CREATE TRIGGER IF NOT EXISTS ord_evento_ins AFTER INSERT ON JORNADA_POSICAO "
                   "BEGIN INSERT INTO ORDEM_ESCRITA (TEXTO) VALUES ('evento+' || NEW.CD_EVENTO); "
                   "END")) &&
               nativo(QStringLiteral(
                   "CREATE TRIGGER IF NOT EXISTS ord_evento_upd AFTER UPDATE ON JORNADA_POSICAO "
                   "BEGIN INSERT INTO ORDEM_ESCRITA (TEXTO) VALUES ('evento=' || NEW.VL_EDITADO); "
                   "END")) &&
               nativo(
                   QStringLiteral("CREATE TRIGGER IF NOT EXISTS ord_hist AFTER INSERT ON "
                                  "JORNADA_POSICAO_HISTORICO BEGIN INSERT INTO ORDEM_ESCRITA (TEXTO) VALUES "
                                  "('historico' || NEW.VL_ORIGEM_HISTORICO || ':' || NEW.CD_EVENTO); END")) &&
               nativo(QStringLiteral(
                   "CREATE TRIGGER IF NOT EXISTS ord_fila AFTER INSERT ON TB_FILA_JOR_MOTORISTAS "
                   "BEGIN INSERT INTO ORDEM_ESCRITA (TEXTO) VALUES ('fila ' || NEW.DT_JORNADA); "
                   "END"));
    }

    // Puts the tables back to one known state: two users, two drivers, four vehicles and a single
    // tracker event. Counts in the tests rely on it, for example one row in JORNADA_POSICAO when
    // nothing was added. A failed QVERIFY leaves this helper at once, so the remaining rows would
    // not be seeded.
    void recriarDados() {
        // Rows that refer to others go first: queue, history, events and notes are emptied before
        // the vehicles, drivers and users they point to.
        for (const char* t :
             {"TB_FILA_JOR_MOTORISTAS", "JORNADA_POSICAO_HISTORICO", "JORNADA_POSICAO",
              "OBSERVACAO_MOTORISTA", "CADASTRO_VEICULOS", "CADASTRO_MOTORISTAS", "CADASTRO_USUARIOS"})
            QVERIFY(sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        QVERIFY(nativo(QStringLiteral("DELETE FROM ORDEM_ESCRITA")));
        // The names matter as well as the codes, since the history and observation screens are
        // expected to show 'Sistema' for user 1 and 'Ana Operadora' for user 7.
        QVERIFY(sql(QStringLiteral("INSERT INTO CADASTRO_USUARIOS (CD_USUARIO, NM_NOME, CD_CLIENTE) VALUES "
                                   "(1, 'Sistema', 1)")));
        QVERIFY(sql(QStringLiteral("INSERT INTO CADASTRO_USUARIOS (CD_USUARIO, NM_NOME, CD_CLIENTE) VALUES "
                                   "(7, 'Ana Operadora', 1)")));
        QVERIFY(inserirMotorista(1, QStringLiteral("João da Silva"), 1));
        QVERIFY(inserirMotorista(2, QStringLiteral("Pedro do Outro"), 2));
        // Two vehicles may be offered by the lookup. INA0A00 is inactive and OUT0A00 belongs to
        // the other client, so each tests one reason to be left out.
        const struct {
            int codigo;
            const char* placa;
            int cliente;
            int ativo;
        } veiculos[] = {{Veiculo, "ABC1D23", Cliente, 1},
                        {OutroVeiculo, "XYZ9K88", Cliente, 1},
                        {12, "INA0A00", Cliente, 0},
                        {13, "OUT0A00", OutroCliente, 1}};
        for (const auto& v : veiculos)
            QVERIFY(inserirVeiculo(v.codigo, QLatin1String(v.placa), v.cliente, -1, v.ativo));
        // The seeded event has origin 1 and edited mark 0, the state in which the first correction
        // must take a snapshot. After any save from the dialog the tests expect origin 3.
        QVERIFY(sql(
            QStringLiteral("INSERT INTO JORNADA_POSICAO (CD_JORNADA_POSICAO, CD_MOTORISTA, CD_VEICULO, "
                           "CD_CLIENTE, CD_EVENTO, DT_INICIO, VL_ORIGEM, VL_EDITADO, DS_POSICAO_INI) VALUES "
                           "(%1, 1, %2, 1, 5, '2024-03-10 08:00:00', 1, 0, 'Rodovia BR-116')")
                .arg(EventoRastreador)
                .arg(Veiculo)));
        // Inserting the seed event has just fired ord_evento_ins. Without this second delete every
        // expected write order would begin with "evento+5".
        QVERIFY(nativo(QStringLiteral("DELETE FROM ORDEM_ESCRITA")));
        (*m_dialogos)->limpar();
    }

private slots:
    void initTestCase() {
        QVERIFY(abrirSessao(QStringLiteral("edicao"), QStringLiteral("ConEdicao")));
        // The log table and its triggers are created once and stay for the whole run.
        // recriarDados() only empties the log, so this has to come before the first init().
        QVERIFY(registrarOrdem());
    }
    // Logs in again before every test, so the user and client of the session are known whatever
    // the previous test did, and then reseeds the tables.
    void init() {
        SessaoTeste::entrar(*m_sessao, Usuario, Cliente);
        recriarDados();
    }
    // Runs after failed tests too, which is why the hooks are cleared here: several tests install
    // one that captures their local variables and never remove it themselves.
    void cleanup() {
        TFrmEdicaoJornada::DefinirGanchoExibir({});
        TFrmEdicaoJornadaHistorico::DefinirGanchoExibir({});
        TFrmObservacao::DefinirGanchoExibir({});
        TFPadraoPesquisaIndividual::DefinirGanchoExibir({});
        // A test that stops early may leave its failure trigger behind, and the next reseed or
        // save would then hit it. The drop uses IF EXISTS, so it does no harm after tests that
        // created none.
        removerFalha();
    }

    // ---------------------------------------------------------------- preparing the dialog

    void modos_data() {
        // The boolean columns veiculo, evento and data say which fields must be enabled. A
        // correction opens all three, a deletion or restoration none, and an inclusion always
        // opens the date.
        QTest::addColumn<tpModo>("modo");
        QTest::addColumn<bool>("escolher");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("cdEvento");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<bool>("evento");
        QTest::addColumn<bool>("data");
        QTest::addColumn<QString>("textoEvento");
        QTest::newRow("correção") << tAlteracao << false << "ABC1D23" << 5 << "Correção de evento" << true
                                  << true << true << "Direção";
        QTest::newRow("exclusão") << tExclusao << false << "ABC1D23" << 5 << "Exclusão de evento" << false
                                  << false << false << "Direção";
        QTest::newRow("restauração") << tRestauracao << false << "ABC1D23" << 5 << "Restauração de evento"
                                     << false << false << false << "Direção";
        // With type 0 the event field must be empty, even though modos() passes "Direção" as the
        // description for every row.
        QTest::newRow("inclusão, evento livre")
            << tInclusao << true << "ABC1D23" << 0 << "Inclusão de evento" << true << true << true << "";
        QTest::newRow("inclusão, evento dado") << tInclusao << false << "ABC1D23" << 2 << "Inclusão de evento"
                                               << false << false << true << "Direção";
        // With no plate and vehicle 0 the vehicle field opens for typing, while the event type
        // that was given stays locked.
        QTest::newRow("inclusão sem placa")
            << tInclusao << false << "" << 2 << "Inclusão de evento" << true << false << true << "Direção";
    }
    // Calls Preparar() on a dialog that is never shown, so it checks the state the fields are
    // given and not what a user does with them. QTEST compares a value with the data column of
    // that name.
    void modos() {
        QFETCH(tpModo, modo);
        QFETCH(bool, escolher);
        QFETCH(QString, placa);
        QFETCH(int, cdEvento);
        TFrmEdicaoJornada d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Edição"));
        // Pins the numeric values of the first and last mode, so a reordering of the enum that
        // moves either one fails here.
        QCOMPARE(int(tAlteracao), 0);
        QCOMPARE(int(tRestauracao), 3);
        d.Preparar(EventoRastreador, 0, modo, QStringLiteral("João da Silva"), placa,
                   QStringLiteral("Direção"), Motorista, placa.isEmpty() ? 0 : Veiculo, cdEvento,
                   InicioRastreador, escolher);
        QTEST(d.windowTitle(), "titulo");
        QTEST(d.lblTitulo->text(), "titulo");
        QVERIFY(!d.edtMotorista->isEnabled());
        QCOMPARE(d.edtMotorista->text(), QStringLiteral("João da Silva"));
        // The tag of a field holds the code behind its text. Both are checked because a field
        // could show the right name and still save the wrong code.
        QCOMPARE(TagEdit(d.edtMotorista), Motorista);
        QTEST(d.edtVeiculo->isEnabled(), "veiculo");
        QTEST(d.edtEvento->isEnabled(), "evento");
        QTEST(d.dtpIni->isEnabled(), "data");
        QTEST(d.edtEvento->text(), "textoEvento");
        QCOMPARE(TagEdit(d.edtEvento), cdEvento);
        QCOMPARE(d.dtpIni->dateTime(), InicioRastreador);
        QCOMPARE(d.dtpIni->displayFormat(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QCOMPARE(d.vCdEvento, EventoRastreador);
        QVERIFY(!d.bSucesso);
        // Nothing is written before "Gravar".
        QCOMPARE(contar("JORNADA_POSICAO_HISTORICO"), 0);
    }

    // Follows the focus from vehicle to event, date and justification. The main Return key and the
    // keypad Enter are both tried, since Qt reports them as different keys.
    void enterAvancaComoTab() {
        abrir(tAlteracao, [](TFrmEdicaoJornada& d) {
            d.edtVeiculo->setFocus();
            QCOMPARE(QApplication::focusWidget(), d.edtVeiculo);
            QTest::keyClick(d.edtVeiculo, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d.edtEvento);
            QTest::keyClick(d.edtEvento, Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY(d.dtpIni->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d.memJustificativa);
            // In the memo Enter is a line break, and nothing was saved.
            QTest::keyClick(d.memJustificativa, Qt::Key_Return);
            // Focus still in the memo shows that Return was not taken as Tab there, and the
            // visible dialog shows that it did not trigger a default button.
            QCOMPARE(QApplication::focusWidget(), d.memJustificativa);
            QVERIFY(d.isVisible());
        });
        QCOMPARE(contar("JORNADA_POSICAO_HISTORICO"), 0);
        QVERIFY(alertas().isEmpty());
    }

    // Vehicles are checked against an exact list, already sorted. For events the list is empty and
    // the number of rows is compared with the table.
    void pesquisas_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("oferecidos"); // empty: not checked
        QTest::newRow("veículo") << "edtVeiculo"
                                 << "XYZ9K88" << OutroVeiculo << QStringList{"ABC1D23", "XYZ9K88"};
        QTest::newRow("evento") << "edtEvento"
                                << "Fim de Jornada" << 2 << QStringList{};
    }
    void pesquisas() {
        QFETCH(QString, campo);
        QFETCH(QString, escolha);
        QFETCH(int, codigo);
        QFETCH(QStringList, oferecidos);
        QStringList vistos;
        int linhasEventos = -1;
        TFPadraoPesquisaIndividual::DefinirGanchoExibir([&](TFPadraoPesquisaIndividual& f) {
            // An empty search text and a key release make the lookup list everything it is willing
            // to offer. The release alone is enough to start the search.
            f.MConsulta->clear();
            QTest::keyRelease(f.MConsulta, Qt::Key_Backspace);
            linhasEventos = f.Linhas();
            // Each grid row adds one entry to vistos, so a position in the list is also the row
            // number in the grid. That is why the list is not sorted until the dialog has closed.
            for (int i = 0; i < f.Linhas(); ++i) {
                f.grdPrincipal->setCurrentIndex(f.grdPrincipal->model()->index(i, 0));
                vistos << f.Campo1();
            }
            const int linha = int(vistos.indexOf(escolha));
            // Ends the hook when the choice is not offered, before an index of -1 is used to
            // select a row.
            QVERIFY(linha >= 0);
            f.grdPrincipal->setCurrentIndex(f.grdPrincipal->model()->index(linha, 0));
            QTest::keyClick(f.grdPrincipal, Qt::Key_Return);
        });
        QString texto;
        int tag = -1;
        abrir(tAlteracao, [&](TFrmEdicaoJornada& d) {
            auto* e = d.findChild<QLineEdit*>(campo);
            QVERIFY(e);
            // The click opens the lookup, whose hook picks a row. By the next line the field must
            // already hold the chosen text and code.
            QTest::mouseClick(e, Qt::LeftButton);
            texto = e->text();
            tag = TagEdit(e);
        });
        QCOMPARE(texto, escolha);
        QCOMPARE(tag, codigo);
        if (!oferecidos.isEmpty()) {
            // Sorting makes the comparison independent of the order in which the lookup lists its
            // rows.
            vistos.sort();
            QCOMPARE(vistos, oferecidos); // active vehicles of the session's client
        } else {
            QCOMPARE(linhasEventos, contar("CADASTRO_EVENTO")); // every event
        }
    }

    // ---------------------------------------------------------------- corrections

    void correcaoPrimeiraESegunda() {
        // First correction of an untouched tracker event: the snapshot, then the change.
        QVERIFY(abrir(tAlteracao, [](TFrmEdicaoJornada& d) {
            // The lookup hook is armed before the click that opens it. Vehicle and start both
            // change while the event type stays 5, so the expected row shows that untouched fields
            // are kept.
            escolherNaPesquisa(QStringLiteral("XYZ9K88"));
            QTest::mouseClick(d.edtVeiculo, Qt::LeftButton);
            definirInicio(d, QDateTime(QDate(2024, 3, 10), QTime(8, 15, 30)));
            justificar(d, QStringLiteral("Horário corrigido"));
            gravar(d);
            QVERIFY(!d.isVisible());
            QVERIFY(d.bSucesso);
        }));
        // Edited mark 0 becomes 2, origin 1 becomes 3, vehicle 10 becomes 11 and the start moves
        // to 08:15:30.
        QCOMPARE(evento(EventoRastreador), QStringLiteral("2|3|1|11|5|2024-03-10 08:15:30|1"));
        // The snapshot keeps the old vehicle, start and origin 1, and carries user 1 with an empty
        // justification. The second row holds the new values, user 7 and the typed reason.
        QCOMPARE(historico(EventoRastreador),
                 (QStringList{"0|1||1|10|5|2024-03-10 08:00:00|1|1",
                              "2|7|Horário corrigido|1|11|5|2024-03-10 08:15:30|3|1"}));
        QCOMPARE(fila(), QStringList{"1|2024-03-10|7|E"});
        // The snapshot has to come before the update, or the original values would already be
        // overwritten when it is taken. The queue comes last.
        QCOMPARE(ordem(), (QStringList{"historico0:5", "evento=2", "historico2:5", "fila 2024-03-10"}));
        QVERIFY(alertas().isEmpty());
        QVERIFY(erros().isEmpty());

        // The second correction writes only its own history row.
        QVERIFY(nativo(QStringLiteral("DELETE FROM ORDEM_ESCRITA")));
        // The arguments repeat what the first correction saved, with 2 as the previous edited
        // mark. That mark is what tells the dialog that a snapshot is no longer due.
        QVERIFY(abrir(
            tAlteracao,
            [](TFrmEdicaoJornada& d) {
                escolherNaPesquisa(QStringLiteral("Parado"));
                QTest::mouseClick(d.edtEvento, Qt::LeftButton);
                justificar(d, QStringLiteral("Era parada"));
                gravar(d);
            },
            EventoRastreador, 2, QStringLiteral("XYZ9K88"), OutroVeiculo, 5, QStringLiteral("Direção"),
            QDateTime(QDate(2024, 3, 10), QTime(8, 15, 30))));
        QCOMPARE(evento(EventoRastreador), QStringLiteral("2|3|1|11|7|2024-03-10 08:15:30|1"));
        // Three rows: the snapshot, the first correction and this one. A second snapshot would
        // make four and would record corrected values as if they were original.
        const QStringList h = historico(EventoRastreador);
        QCOMPARE(h.size(), 3);
        QCOMPARE(h.last(), QStringLiteral("2|7|Era parada|1|11|7|2024-03-10 08:15:30|3|1"));
        QCOMPARE(ordem(), (QStringList{"evento=2", "historico2:7", "fila 2024-03-10"}));
    }

    // Moving an event to another day must queue both days, the new one first and then the one it
    // left. From 10 March 08:00 to 11 March 00:10 gives 11 and then 10, while a move to 23:59 on
    // the same day gives one row.
    void filaDoDia_data() {
        QTest::addColumn<QDateTime>("novoInicio");
        QTest::addColumn<QStringList>("dias");
        QTest::newRow("mesmo dia") << QDateTime(QDate(2024, 3, 10), QTime(23, 59, 0))
                                   << QStringList{"2024-03-10"};
        QTest::newRow("dia seguinte")
            << QDateTime(QDate(2024, 3, 11), QTime(0, 10, 0)) << QStringList{"2024-03-11", "2024-03-10"};
        QTest::newRow("dia anterior")
            << QDateTime(QDate(2024, 3, 9), QTime(22, 0, 0)) << QStringList{"2024-03-09", "2024-03-10"};
    }
    void filaDoDia() {
        QFETCH(QDateTime, novoInicio);
        QFETCH(QStringList, dias);
        QVERIFY(abrir(tAlteracao, [&](TFrmEdicaoJornada& d) {
            definirInicio(d, novoInicio);
            justificar(d, QStringLiteral("Ajuste"));
            gravar(d);
        }));
        QStringList esperado;
        for (const QString& dia : dias)
            esperado << QStringLiteral("1|%1|7|E").arg(dia);
        QCOMPARE(fila(), esperado);
        // Position 5 of the event line is the start, so this confirms that the typed date was
        // really saved and not just queued.
        QCOMPARE(evento(EventoRastreador).section(QLatin1Char('|'), 5, 5),
                 novoInicio.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }

    // A deletion keeps the row and sets its edited mark to 3. As the event had never been edited,
    // the history also gets the original snapshot before the deletion row.
    void exclusao() {
        QVERIFY(abrir(tExclusao, [](TFrmEdicaoJornada& d) {
            QVERIFY(!d.edtEvento->isEnabled());
            justificar(d, QStringLiteral("Evento duplicado"));
            gravar(d);
        }));
        // The row stays, marked, with its times.
        QCOMPARE(evento(EventoRastreador), QStringLiteral("3|3|1|10|5|2024-03-10 08:00:00|1"));
        QCOMPARE(historico(EventoRastreador),
                 (QStringList{"0|1||1|10|5|2024-03-10 08:00:00|1|1",
                              "3|7|Evento duplicado|1|10|5|2024-03-10 08:00:00|3|1"}));
        QCOMPARE(fila(), QStringList{"1|2024-03-10|7|E"});
    }

    void restauracao_data() {
        // Both cases start from the same corrected event, with vehicle 11, type 7 and 11 March
        // 09:00. A restoration sets the edited mark to 4 and leaves the origin at 3, even when the
        // original values return. With a snapshot the event goes back to 10 March, so the day it
        // leaves is queued as well.
        QTest::addColumn<bool>("comOriginal");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QStringList>("dias");
        // Corrected to another vehicle, event and day: the original values come back.
        QTest::newRow("com original")
            << true << "4|3|1|10|5|2024-03-10 08:00:00|1" << QStringList{"2024-03-10", "2024-03-11"};
        // An event without an original snapshot keeps the values it was given.
        QTest::newRow("sem original")
            << false << "4|3|1|11|7|2024-03-11 09:00:00|1" << QStringList{"2024-03-11"};
    }
    void restauracao() {
        QFETCH(bool, comOriginal);
        QFETCH(QString, linha);
        QFETCH(QStringList, dias);
        // Writes the snapshot and the corrected state directly in the tables, so this test does
        // not depend on the correction path working.
        if (comOriginal)
            QVERIFY(sql(QStringLiteral(
                            "INSERT INTO JORNADA_POSICAO_HISTORICO (CD_POSICAO, CD_MOTORISTA, CD_VEICULO, "
                            "CD_EVENTO, CD_CLIENTE, DT_INICIO, VL_ORIGEM, VL_ORIGEM_HISTORICO, CD_USUARIO, "
                            "JUSTIFICATIVA) VALUES (%1, 1, 10, 5, 1, '2024-03-10 08:00:00', 1, 0, 1, '')")
                            .arg(EventoRastreador)));
        QVERIFY(sql(
            QStringLiteral("UPDATE JORNADA_POSICAO SET CD_VEICULO = 11, CD_EVENTO = 7, VL_EDITADO = 2, "
                           "VL_ORIGEM = 3, DT_INICIO = '2024-03-11 09:00:00' WHERE CD_JORNADA_POSICAO = %1")
                .arg(EventoRastreador)));
        QVERIFY(nativo(QStringLiteral("DELETE FROM ORDEM_ESCRITA")));
        QStringList mostrados;
        QVERIFY(abrir(
            tRestauracao,
            [&](TFrmEdicaoJornada& d) {
                // Read before anything is typed. abrir() passes the corrected values in both
                // cases, so seeing ABC1D23 and 10 March here means the dialog replaced them with
                // the snapshot before the save.
                mostrados << d.edtVeiculo->text() << QString::number(TagEdit(d.edtVeiculo))
                          << d.edtEvento->text()
                          << d.dtpIni->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                justificar(d, QStringLiteral("Volta ao original"));
                gravar(d);
            },
            EventoRastreador, 2, QStringLiteral("XYZ9K88"), OutroVeiculo, 7, QStringLiteral("Parado"),
            QDateTime(QDate(2024, 3, 11), QTime(9, 0, 0))));
        if (comOriginal)
            QCOMPARE(mostrados, (QStringList{"ABC1D23", "10", "Direção", "2024-03-10 08:00:00"}));
        else
            QCOMPARE(mostrados, (QStringList{"XYZ9K88", "11", "Parado", "2024-03-11 09:00:00"}));
        QCOMPARE(evento(EventoRastreador), linha);
        const QStringList h = historico(EventoRastreador);
        QCOMPARE(h.last().section(QLatin1Char('|'), 0, 2), QStringLiteral("4|7|Volta ao original"));
        QCOMPARE(h.size(), comOriginal ? 2 : 1); // no new snapshot: the event had been edited
        QStringList esperado;
        for (const QString& dia : dias)
            esperado << QStringLiteral("1|%1|7|E").arg(dia);
        QCOMPARE(fila(), esperado);
    }

    // ---------------------------------------------------------------- inclusions

    void inclusao_data() {
        // Two event types bring a companion row: an end of journey (2) adds 9 and a start of
        // journey (1) adds 7. The others write a single row. A missing vehicle is accepted for
        // types 2 and 5 and stored as 0.
        QTest::addColumn<QString>("dsEvento");
        QTest::addColumn<int>("cdEvento");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("veiculo");
        QTest::addColumn<QList<int>>("eventos"); // rows written, in order
        QTest::newRow("fim de jornada") << "Fim de Jornada" << 2 << "ABC1D23" << Veiculo << QList<int>{2, 9};
        QTest::newRow("início de jornada")
            << "Início de Jornada" << 1 << "ABC1D23" << Veiculo << QList<int>{1, 7};
        QTest::newRow("refeição") << "Intervalo Refeição" << 3 << "ABC1D23" << Veiculo << QList<int>{3};
        QTest::newRow("fim sem veículo") << "Fim de Jornada" << 2 << "" << 0 << QList<int>{2, 9};
        QTest::newRow("direção sem veículo") << "Direção" << 5 << "" << 0 << QList<int>{5};
    }
    // Opens an empty inclusion, with key 0, type 0 and a start at midnight. The event comes from
    // the lookup and the time from typing, so the saved values cannot have come from the
    // arguments.
    void inclusao() {
        QFETCH(QString, dsEvento);
        QFETCH(int, cdEvento);
        QFETCH(QString, placa);
        QFETCH(int, veiculo);
        QFETCH(QList<int>, eventos);
        const QDateTime as18(QDate(2024, 3, 12), QTime(18, 0, 0));
        int novaChave = 0;
        QVERIFY(abrir(
            tInclusao,
            [&](TFrmEdicaoJornada& d) {
                QVERIFY(d.edtEvento->isEnabled());
                escolherNaPesquisa(dsEvento);
                QTest::mouseClick(d.edtEvento, Qt::LeftButton);
                QCOMPARE(TagEdit(d.edtEvento), cdEvento);
                definirInicio(d, as18);
                justificar(d, QStringLiteral("Motorista esqueceu a macro"));
                gravar(d);
                // vCdEvento is read after the save, when it should hold the key of the new event
                // in place of the 0 passed in.
                novaChave = d.vCdEvento;
            },
            0, 0, placa, veiculo, 0, QString(), QDateTime(QDate(2024, 3, 12), QTime(0, 0, 0)), true));
        // Leaves out the seeded event and sorts by key, so the main event comes first and its
        // companion second.
        const QStringList novos = linhas(
            QStringLiteral(
                "SELECT CD_JORNADA_POSICAO, VL_EDITADO, VL_ORIGEM, CD_MOTORISTA, CD_VEICULO, CD_EVENTO, "
                "DT_INICIO, "
                "CD_CLIENTE FROM JORNADA_POSICAO WHERE CD_JORNADA_POSICAO <> %1 ORDER BY CD_JORNADA_POSICAO")
                .arg(EventoRastreador));
        QCOMPARE(novos.size(), eventos.size());
        QStringList ordemEsperada;
        for (int i = 0; i < eventos.size(); ++i) {
            const qint64 chave = novos[i].section(QLatin1Char('|'), 0, 0).toLongLong();
            if (i == 0)
                QCOMPARE(novaChave, chave); // the key of the inserted row, not of its companion
            // Dropping field 0, the generated key, leaves values that can be predicted. For an end
            // of journey with vehicle 10 the first row is "1|3|1|10|2|2024-03-12 18:00:00|1", and
            // the companion differs only in having type 9.
            QCOMPARE(novos[i].section(QLatin1Char('|'), 1),
                     QStringLiteral("1|3|1|%1|%2|2024-03-12 18:00:00|1").arg(veiculo).arg(eventos[i]));
            QCOMPARE(
                historico(chave),
                QStringList{QStringLiteral("1|7|Motorista esqueceu a macro|1|%1|%2|2024-03-12 18:00:00|3|1")
                                .arg(veiculo)
                                .arg(eventos[i])});
            // For an end of journey the expected log is evento+2, historico1:2, fila 2024-03-12,
            // evento+9, historico1:9. The day is queued once, after the main event and before the
            // companion.
            ordemEsperada << QStringLiteral("evento+%1").arg(eventos[i])
                          << QStringLiteral("historico1:%1").arg(eventos[i]);
            if (i == 0)
                ordemEsperada << QStringLiteral("fila 2024-03-12");
        }
        QCOMPARE(ordem(), ordemEsperada);
        QCOMPARE(fila(), QStringList{"1|2024-03-12|7|E"});
    }

    // ---------------------------------------------------------------- checks

    void verificacoes_data() {
        QTest::addColumn<tpModo>("modo");
        QTest::addColumn<QString>("justificativa");
        QTest::addColumn<int>("cdEvento");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // The justification comes first, even with no event and no vehicle.
        QTest::newRow("só brancos") << tInclusao << "   \n  " << 0 << ""
                                    << "Obrigatório informar uma justificativa!"
                                    << "memJustificativa";
        QTest::newRow("vazia") << tAlteracao << "" << 5 << "ABC1D23"
                               << "Obrigatório informar uma justificativa!"
                               << "memJustificativa";
        // The vehicle is missing here too, but the alert is about the event, which shows that the
        // event check comes before the vehicle check.
        QTest::newRow("sem evento") << tInclusao << "Inclusão" << 0 << ""
                                    << "Obrigatório informar um evento!"
                                    << "edtEvento";
        QTest::newRow("início sem veículo") << tInclusao << "Inclusão" << 1 << ""
                                            << "Obrigatório informar um veículo!"
                                            << "edtVeiculo";
    }
    // A refused save must leave the dialog open, show exactly one alert, put the focus on the
    // field to fill in and write nothing.
    void verificacoes() {
        QFETCH(tpModo, modo);
        QFETCH(QString, justificativa);
        QFETCH(int, cdEvento);
        QFETCH(QString, placa);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QString focado;
        bool aberto = false;
        const bool ok = abrir(
            modo,
            [&](TFrmEdicaoJornada& d) {
                if (!justificativa.isEmpty())
                    justificar(d, justificativa);
                // Moves the focus to the button first. Otherwise the justification could still
                // have the focus from typing, and the check on focado would prove nothing.
                d.btnGravar->setFocus();
                gravar(d);
                aberto = d.isVisible();
                // Read while the dialog is still open, because the field no longer exists once
                // abrir() has returned. The object name is kept instead of the pointer for the
                // same reason.
                focado = d.focusWidget() ? d.focusWidget()->objectName() : QString();
                QVERIFY(!d.bSucesso);
            },
            modo == tInclusao ? 0 : EventoRastreador, 0, placa, placa.isEmpty() ? 0 : Veiculo, cdEvento,
            cdEvento ? QStringLiteral("Evento") : QString(), InicioRastreador, true);
        QVERIFY(!ok);
        QVERIFY(aberto);
        QCOMPARE(focado, foco);
        QCOMPARE(alertas(), QStringList{mensagem});
        QCOMPARE(contar("JORNADA_POSICAO"), 1);
        QCOMPARE(contar("JORNADA_POSICAO_HISTORICO"), 0);
        QCOMPARE(contar("TB_FILA_JOR_MOTORISTAS"), 0);
    }

    // Blanks count as empty when the justification is checked, yet the text that passes is stored
    // with its leading and trailing blanks intact.
    void justificativaGravadaComoDigitada() {
        const QString j = QStringLiteral("  Ajuste pedido pelo gestor  ");
        QVERIFY(abrir(tAlteracao, [&](TFrmEdicaoJornada& d) {
            justificar(d, j);
            gravar(d);
        }));
        QCOMPARE(historico(EventoRastreador).last().section(QLatin1Char('|'), 2, 2), j);
    }

    void outroEventoSemVeiculoNaCorrecao() {
        // The vehicle is checked only when a start of journey is included.
        QVERIFY(abrir(
            tAlteracao,
            [](TFrmEdicaoJornada& d) {
                justificar(d, QStringLiteral("Sem veículo"));
                gravar(d);
            },
            EventoRastreador, 0, QString(), 0, 1, QStringLiteral("Início de Jornada")));
        // The event becomes a start of journey with vehicle 0 and no alert. The same type without
        // a vehicle is refused in an inclusion, as verificacoes_data() shows.
        QCOMPARE(evento(EventoRastreador), QStringLiteral("2|3|1|0|1|2024-03-10 08:00:00|1"));
        QVERIFY(alertas().isEmpty());
    }

    // The justification is filled in, so a save would have been accepted. What keeps the tables
    // untouched is the cancel alone.
    void cancelarNaoGrava() {
        QVERIFY(!abrir(tAlteracao, [](TFrmEdicaoJornada& d) {
            justificar(d, QStringLiteral("Desisti"));
            QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
            QVERIFY(!d.isVisible());
        }));
        QCOMPARE(contar("JORNADA_POSICAO_HISTORICO"), 0);
        QCOMPARE(contar("TB_FILA_JOR_MOTORISTAS"), 0);
        QCOMPARE(evento(EventoRastreador), QStringLiteral("0|1|1|10|5|2024-03-10 08:00:00|1"));
    }

    // ---------------------------------------------------------------- failures

    void falhaNoMeioDesfazTudo_data() {
        QTest::addColumn<tpModo>("modo");
        QTest::addColumn<QString>("condicao"); // when the history insert fails
        // Each condition picks the history insert that fails. Kind 2 is written after the event
        // update, so the snapshot and the update must both be undone. The condition 1 = 1 stops
        // the first insert, the snapshot itself.
        QTest::newRow("correção: histórico após a alteração") << tAlteracao << "NEW.VL_ORIGEM_HISTORICO = 2";
        QTest::newRow("correção: primeiro histórico") << tAlteracao << "1 = 1";
        QTest::newRow("exclusão") << tExclusao << "NEW.VL_ORIGEM_HISTORICO = 3";
        // Type 9 is the companion of an end of journey. Its history is the last write, so the main
        // event, its history and the queue row are already there and must all disappear.
        QTest::newRow("inclusão: histórico do acompanhante") << tInclusao << "NEW.CD_EVENTO = 9";
        QTest::newRow("inclusão: histórico do evento") << tInclusao << "NEW.CD_EVENTO = 2";
    }
    void falhaNoMeioDesfazTudo() {
        QFETCH(tpModo, modo);
        QFETCH(QString, condicao);
        // RAISE(ABORT) undoes just the statement that failed and leaves the transaction open in
        // SQLite. The earlier writes vanish only if the dialog rolls the transaction back.
        QVERIFY(criarFalha(QStringLiteral("JORNADA_POSICAO_HISTORICO"), condicao));
        bool fechou = false;
        const bool inclusao = modo == tInclusao;
        const bool ok = abrir(
            modo,
            [&](TFrmEdicaoJornada& d) {
                justificar(d, QStringLiteral("Teste de falha"));
                gravar(d);
                // A failed write closes the dialog, unlike a failed check, which leaves it open
                // for the operator to complete.
                fechou = !d.isVisible();
                QVERIFY(!d.bSucesso);
            },
            inclusao ? 0 : EventoRastreador, 0, QStringLiteral("ABC1D23"), Veiculo, inclusao ? 2 : 5,
            inclusao ? QStringLiteral("Fim de Jornada") : QStringLiteral("Direção"),
            QDateTime(QDate(2024, 3, 11), QTime(7, 0, 0)), false);
        QVERIFY(!ok);
        QVERIFY(fechou);
        const QStringList e = erros();
        QCOMPARE(e.size(), 1);
        QVERIFY2(e[0].startsWith(QStringLiteral("Erro ao gravar! Verifique com o suporte.\n")),
                 qPrintable(e[0]));
        // The text raised by the trigger must reach the operator after the fixed first line, so
        // the cause of the failure is not lost.
        QVERIFY2(e[0].contains(QStringLiteral("falha simulada")), qPrintable(e[0]));
        // Nothing of the change is in the tables.
        QCOMPARE(contar("JORNADA_POSICAO"), 1);
        QCOMPARE(evento(EventoRastreador), QStringLiteral("0|1|1|10|5|2024-03-10 08:00:00|1"));
        QCOMPARE(contar("JORNADA_POSICAO_HISTORICO"), 0);
        QCOMPARE(contar("TB_FILA_JOR_MOTORISTAS"), 0);
        // The log triggers write in the same transaction as the dialog, so an empty log means that
        // every logged write was rolled back.
        QCOMPARE(ordem(), QStringList{});
        QVERIFY(removerFalha());
        // The connection is usable again: the same save now goes through.
        (*m_dialogos)->limpar();
        // A transaction left open or a connection left in error by the failed save would show up
        // here as an error or a false result.
        QVERIFY(abrir(
            modo,
            [&](TFrmEdicaoJornada& d) {
                justificar(d, QStringLiteral("De novo"));
                gravar(d);
            },
            inclusao ? 0 : EventoRastreador, 0, QStringLiteral("ABC1D23"), Veiculo, inclusao ? 2 : 5,
            inclusao ? QStringLiteral("Fim de Jornada") : QStringLiteral("Direção"),
            QDateTime(QDate(2024, 3, 11), QTime(7, 0, 0)), false));
        QVERIFY(erros().isEmpty());
    }

    // An event that left the client (or the table) meanwhile is not "saved".
    void eventoQueSumiuNaoGrava() {
        // Moves the event to client 2 behind the dialog's back. The session belongs to client 1,
        // so the save no longer finds the row, and the dialog must report that instead of
        // accepting an update that changes nothing.
        QVERIFY(sql(QStringLiteral("UPDATE JORNADA_POSICAO SET CD_CLIENTE = 2 WHERE CD_JORNADA_POSICAO = %1")
                        .arg(EventoRastreador)));
        const bool ok = abrir(
            tAlteracao,
            [&](TFrmEdicaoJornada& d) {
                justificar(d, QStringLiteral("Corrigir"));
                gravar(d);
            },
            EventoRastreador, 0, QStringLiteral("ABC1D23"), Veiculo, 5, QStringLiteral("Direção"),
            QDateTime(QDate(2024, 3, 11), QTime(7, 0, 0)), false);
        QVERIFY(!ok);
        const QStringList e = erros();
        QCOMPARE(e.size(), 1);
        QVERIFY2(e[0].contains(QStringLiteral("O evento não foi encontrado.")), qPrintable(e[0]));
        // A count of 0 covers the snapshot too: a first correction would normally write one, and
        // it must not survive when the event is not found.
        QCOMPARE(contar("JORNADA_POSICAO_HISTORICO"), 0);
        QCOMPARE(contar("TB_FILA_JOR_MOTORISTAS"), 0);
    }

    // A queue failure is reported but does not undo the correction: the event, its snapshot and
    // its history row stay and the dialog answers true. The message must not begin with "Erro ao
    // gravar!", since the change was in fact saved.
    void filaComErroNaoFalhaGravacao() {
        QVERIFY(
            criarFalha(QStringLiteral("TB_FILA_JOR_MOTORISTAS"), {}, QStringLiteral("fila indisponível")));
        QVERIFY(abrir(tAlteracao, [](TFrmEdicaoJornada& d) {
            justificar(d, QStringLiteral("Com fila fora"));
            gravar(d);
            QVERIFY(d.bSucesso);
        }));
        const QStringList e = erros();
        QCOMPARE(e.size(), 1);
        QVERIFY2(e[0].contains(QStringLiteral("fila indisponível")), qPrintable(e[0]));
        QVERIFY(!e[0].startsWith(QStringLiteral("Erro ao gravar!")));
        QCOMPARE(evento(EventoRastreador).section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));
        QCOMPARE(historico(EventoRastreador).size(), 2);
        QCOMPARE(contar("TB_FILA_JOR_MOTORISTAS"), 0);
    }

    // ---------------------------------------------------------------- history view

    void historicoRotulos_data() {
        // An inserted event has a single history row, labelled "Inserido". A corrected tracker
        // event has two, the snapshot first, shown as "Original" by 'Sistema' with an empty
        // justification.
        QTest::addColumn<bool>("inserido");
        QTest::addColumn<QStringList>("acoes");
        QTest::addColumn<QStringList>("usuarios");
        QTest::addColumn<QStringList>("justificativas");
        QTest::newRow("evento de usuário") << true << QStringList{"Inserido"} << QStringList{"Ana Operadora"}
                                           << QStringList{"Incluído à mão"};
        QTest::newRow("evento do rastreador corrigido")
            << false << QStringList{"Original", "Editado"} << QStringList{"Sistema", "Ana Operadora"}
            << QStringList{"", "Corrigido uma vez"};
    }
    // Creates the history through the edit dialog and then opens the history view on it. Event
    // type 3 is used for the inclusion, as it brings no companion row.
    void historicoRotulos() {
        QFETCH(bool, inserido);
        QFETCH(QStringList, justificativas);
        int chave = EventoRastreador;
        QVERIFY(abrir(
            inserido ? tInclusao : tAlteracao,
            [&](TFrmEdicaoJornada& d) {
                justificar(d, justificativas.last());
                gravar(d);
                // An inclusion starts with key 0, so the key needed for the history view is known
                // only after the save. For a correction this stays EventoRastreador.
                chave = d.vCdEvento;
            },
            inserido ? 0 : EventoRastreador, 0, QStringLiteral("ABC1D23"), Veiculo, inserido ? 3 : 5,
            inserido ? QStringLiteral("Intervalo Refeição") : QStringLiteral("Direção"), InicioRastreador,
            false));
        QStringList acoes, usuarios, textos, titulos, memos;
        bool dtFimVisivel = true;
        TFrmEdicaoJornadaHistorico::DefinirGanchoExibir([&](TFrmEdicaoJornadaHistorico& h) {
            QCOMPARE(h.windowTitle(), QStringLiteral("Histórico de alterações"));
            TGrade* g = h.GGrid;
            QVERIFY(!g->cabecalho()->linhaFiltroVisivel());
            for (int c : g->colunasVisiveisEmOrdem())
                titulos << g->titulo(c);
            dtFimVisivel = g->visivel(g->colunaPorCampo(QStringLiteral("DT_FIM")));
            const int ca = g->colunaPorCampo(QStringLiteral("SITUACAO"));
            const int cu = g->colunaPorCampo(QStringLiteral("NM_NOME"));
            // Goes through the rows as displayed and converts each with linhaFonte(), since the
            // cell and selection calls take source rows. Selecting a row must bring its
            // justification into the memo, which is why the memo is read inside the loop.
            for (int i = 0; i < g->linhasVisiveis(); ++i) {
                acoes << g->textoCelula(g->linhaFonte(i), ca);
                usuarios << g->textoCelula(g->linhaFonte(i), cu);
                g->setLinhaAtual(g->linhaFonte(i));
                memos << h.memJustificativa->toPlainText();
            }
            QVERIFY(h.memJustificativa->isReadOnly());
            QTest::mouseClick(h.btnCancelar, Qt::LeftButton);
            QVERIFY(!h.isVisible());
        });
        AbreHistoricoEvento(chave);
        QTEST(acoes, "acoes");
        QTEST(usuarios, "usuarios");
        QCOMPARE(memos, justificativas);
        QCOMPARE(titulos,
                 (QStringList{"Data", "Ação", "Usuário", "Placa", "Evento", "Motorista", "Dt. Início"}));
        QVERIFY(!dtFimVisivel);
    }

    // ---------------------------------------------------------------- observations

    void periodosRapidos_data() {
        // The current time is passed in as data, so month ends and leap years can be tested on any
        // day. On 1 March 2024 at 00:05 yesterday is 29 February, and on 31 January 2025 the last
        // month is December 2024.
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<QDate>("ultimo");
        const QDateTime meioDeMarco(QDate(2024, 3, 15), QTime(10, 30, 0));
        QTest::newRow("hoje") << int(FiltroRapido::Hoje) << meioDeMarco << QDate(2024, 3, 15)
                              << QDate(2024, 3, 15);
        QTest::newRow("ontem") << int(FiltroRapido::Ontem) << meioDeMarco << QDate(2024, 3, 14)
                               << QDate(2024, 3, 14);
        QTest::newRow("ontem no dia 1º")
            << int(FiltroRapido::Ontem) << QDateTime(QDate(2024, 3, 1), QTime(0, 5, 0)) << QDate(2024, 2, 29)
            << QDate(2024, 2, 29);
        QTest::newRow("mês atual") << int(FiltroRapido::MesAtual) << meioDeMarco << QDate(2024, 3, 1)
                                   << QDate(2024, 3, 31);
        QTest::newRow("último mês, bissexto")
            << int(FiltroRapido::UltimoMes) << meioDeMarco << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("último mês em janeiro")
            << int(FiltroRapido::UltimoMes) << QDateTime(QDate(2025, 1, 31), QTime(23, 0, 0))
            << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    }
    void periodosRapidos() {
        QFETCH(int, filtro);
        QFETCH(QDateTime, agora);
        QFETCH(QDate, primeiro);
        QFETCH(QDate, ultimo);
        // The first value is midnight of the first day and the second is 23:59:59 of the last, so
        // both ends belong to the period.
        const auto p = PeriodoFiltroRapido(FiltroRapido(filtro), agora);
        QCOMPARE(p.first, QDateTime(primeiro, QTime(0, 0, 0)));
        QCOMPARE(p.second, QDateTime(ultimo, QTime(23, 59, 59)));
    }

    void observacoes() {
        // The screen opens on the real current day, so the notes are dated relative to it. One
        // sits exactly at today's midnight, to show that the start of the period is included, and
        // another at noon yesterday, which must not appear at first.
        const QDate hoje = QDate::currentDate();
        const QString antes = QDateTime(hoje, QTime(0, 0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString ontem =
            QDateTime(hoje.addDays(-1), QTime(12, 0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(sql(QStringLiteral(
                        "INSERT INTO OBSERVACAO_MOTORISTA (CD_MOTORISTA, CD_CLIENTE, VL_TIPO, DS_OBSERVACAO, "
                        "DT_HORA, CD_USUARIO_CRIA) VALUES (1, 1, 1, 'Nota da madrugada', '%1', 1)")
                        .arg(antes)));
        QVERIFY(sql(QStringLiteral(
                        "INSERT INTO OBSERVACAO_MOTORISTA (CD_MOTORISTA, CD_CLIENTE, VL_TIPO, DS_OBSERVACAO, "
                        "DT_HORA, CD_USUARIO_CRIA) VALUES (1, 1, 1, 'Nota de ontem', '%1', 1)")
                        .arg(ontem)));
        // Falls within today's period but belongs to driver 2 of client 2, so it would appear if
        // the list ignored the driver.
        QVERIFY(sql(QStringLiteral(
                        "INSERT INTO OBSERVACAO_MOTORISTA (CD_MOTORISTA, CD_CLIENTE, VL_TIPO, DS_OBSERVACAO, "
                        "DT_HORA, CD_USUARIO_CRIA) VALUES (2, 2, 1, 'De outro motorista', '%1', 1)")
                        .arg(antes)));
        // Gives each visible note as "text/user name", in display order, so one comparison covers
        // the rows, their order and the user shown.
        auto notas = [](TFrmObservacao& o) {
            QStringList r;
            TGrade* g = o.GGrid;
            const int cn = g->colunaPorCampo(QStringLiteral("DS_OBSERVACAO"));
            const int cu = g->colunaPorCampo(QStringLiteral("NM_NOME"));
            for (int i = 0; i < g->linhasVisiveis(); ++i)
                r << g->textoCelula(g->linhaFonte(i), cn) + QLatin1Char('/') +
                         g->textoCelula(g->linhaFonte(i), cu);
            return r;
        };
        QStringList inicial, depoisCancelar, depoisGravar, deOntem, titulos, menu;
        bool painelAoIncluir = false, painelDepois = true, focoNoMemo = false;
        QString selecionada;
        TFrmObservacao::DefinirGanchoExibir([&](TFrmObservacao& o) {
            o.activateWindow();
            if (!QTest::qWaitForWindowActive(&o))
                qWarning("janela não ficou ativa");
            QCOMPARE(o.windowTitle(), QStringLiteral("Observações"));
            QCOMPARE(o.CodMotorista, Motorista);
            QCOMPARE(o.dtpIni->dateTime(), QDateTime(hoje, QTime(0, 0, 0)));
            QCOMPARE(o.dtpFim->dateTime(), QDateTime(hoje, QTime(23, 59, 59)));
            for (QAction* a : o.ppmFiltroRapido->actions())
                menu << a->text();
            for (int c : o.GGrid->colunasVisiveisEmOrdem())
                titulos << o.GGrid->titulo(c);
            // Results are copied into local variables at each step, because the screen changes
            // again before it closes and the comparisons are made after AbreObservacoes() returns.
            inicial = notas(o);
            QVERIFY(!o.pnlObservacao->isVisible());

            // Written and then given up.
            QTest::mouseClick(o.btnIncluir, Qt::LeftButton);
            digitar(o.memObservacao, QStringLiteral("Rascunho"));
            QTest::mouseClick(o.btnCancelar, Qt::LeftButton);
            depoisCancelar = notas(o);

            QTest::mouseClick(o.btnIncluir, Qt::LeftButton);
            painelAoIncluir = o.pnlObservacao->isVisible();
            QVERIFY(o.memObservacao->toPlainText().isEmpty()); // the draft is gone
            focoNoMemo = QApplication::focusWidget() == o.memObservacao;
            digitar(o.memObservacao, QStringLiteral("Pediu folga na sexta"));
            QTest::mouseClick(o.btnGravar, Qt::LeftButton);
            painelDepois = o.pnlObservacao->isVisible();
            depoisGravar = notas(o);
            // Read straight after the save without clicking a row, so it shows that the new note
            // has become the selected one.
            selecionada = o.memObservacaoSelecionada->toPlainText();

            // The menu action is triggered without opening the menu. The search button is then
            // pressed, so the list is read for the new period.
            for (QAction* a : o.ppmFiltroRapido->actions())
                if (a->text() == QStringLiteral("Ontem"))
                    a->trigger();
            QTest::mouseClick(o.btnBuscar, Qt::LeftButton);
            deOntem = notas(o);
        });
        AbreObservacoes(Motorista);
        QCOMPARE(menu, (QStringList{"Hoje", "Ontem", "Mês atual", "Último mês"}));
        QCOMPARE(titulos, (QStringList{"Data", "Observação", "Usuário"}));
        QCOMPARE(inicial, QStringList{"Nota da madrugada/Sistema"});
        QCOMPARE(depoisCancelar, inicial);
        QVERIFY(painelAoIncluir);
        QVERIFY(focoNoMemo);
        QVERIFY(!painelDepois);
        // The new note comes before the one from midnight, so the list runs from newest to oldest.
        QCOMPARE(depoisGravar,
                 (QStringList{"Pediu folga na sexta/Ana Operadora", "Nota da madrugada/Sistema"}));
        QCOMPARE(selecionada, QStringLiteral("Pediu folga na sexta"));
        QCOMPARE(deOntem, QStringList{"Nota de ontem/Sistema"});
        // The saved note takes its driver from the argument of AbreObservacoes() and its user and
        // client from the session.
        QCOMPARE(linhas(QStringLiteral("SELECT CD_MOTORISTA, VL_TIPO, CD_USUARIO_CRIA, CD_CLIENTE FROM "
                                       "OBSERVACAO_MOTORISTA WHERE DS_OBSERVACAO = 'Pediu folga na sexta'")),
                 QStringList{"1|1|7|1"});
        // Three seeded notes plus the saved one. The cancelled draft would make five.
        QCOMPARE(contar("OBSERVACAO_MOTORISTA"), 4);
    }

    // Unlike the justification of an event, a note may be saved empty. The table starts without
    // notes, so one record is expected, and it holds an empty string, since a null would read
    // "null".
    void observacaoVaziaAceita() {
        TFrmObservacao::DefinirGanchoExibir([](TFrmObservacao& o) {
            QTest::mouseClick(o.btnIncluir, Qt::LeftButton);
            QTest::mouseClick(o.btnGravar, Qt::LeftButton);
            QCOMPARE(o.fdqObservacao->RecordCount(), 1);
        });
        AbreObservacoes(Motorista);
        QCOMPARE(linhas(QStringLiteral("SELECT DS_OBSERVACAO FROM OBSERVACAO_MOTORISTA")), QStringList{""});
    }
};

// Builds the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstEdicaoJornada)
#include "tst_edicao_jornada.moc"
