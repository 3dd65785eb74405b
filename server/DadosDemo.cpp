#include "server/DadosDemo.h"

#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "lib/uSenha.h"

#include <QDate>
#include <QTextStream>
#include <QVariantMap>

namespace servidor {

namespace {

class Gravador {
public:
    explicit Gravador(banco::BancoDados& b) : m_b(b) {}

    bool exec(const QString& sql, const QVariantMap& p = {}) {
        if (!m_erro.isEmpty())
            return false;
        banco::Consulta q(m_b);
        if (!q.preparar(sql)) {
            m_erro = q.erro();
            return false;
        }
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.definir(it.key(), it.value());
        if (!q.executar()) {
            m_erro = QStringLiteral("%1\n%2").arg(q.erro(), sql);
            return false;
        }
        return true;
    }
    QString erro() const { return m_erro; }

private:
    banco::BancoDados& m_b;
    QString m_erro;
};

const char* const Nomes[] = {"João", "José", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas",
                             "Luiz", "Marcos", "Luís", "Gabriel", "Rafael", "Daniel", "Marcelo", "Bruno",
                             "Eduardo", "Felipe", "Raimundo", "Rodrigo", "Sebastião", "Valdir", "Márcio", "Roberto"};
const char* const Sobrenomes[] = {"da Silva", "dos Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira",
                                  "Alves", "Pereira", "Lima", "Gomes", "Ribeiro", "Carvalho", "Almeida",
                                  "Lopes", "Soares", "Fernandes", "Vieira", "Barbosa", "Rocha", "Dias"};

struct Feriado {
    int dia, mes;
    const char* nome;
};
const Feriado FeriadosNacionais[] = {{1, 1, "Confraternização Universal"},
                                     {21, 4, "Tiradentes"},
                                     {1, 5, "Dia do Trabalho"},
                                     {7, 9, "Independência do Brasil"},
                                     {12, 10, "Nossa Senhora Aparecida"},
                                     {2, 11, "Finados"},
                                     {15, 11, "Proclamação da República"},
                                     {20, 11, "Dia Nacional de Zumbi e da Consciência Negra"},
                                     {25, 12, "Natal"}};

} // namespace

QString DadosDemo::cpfDe(int base) {
    QString d = QStringLiteral("%1").arg(base % 1000000000, 9, 10, QLatin1Char('0'));
    for (int passo = 0; passo < 2; ++passo) {
        int soma = 0;
        const int n = d.size();
        for (int i = 0; i < n; ++i)
            soma += d[i].digitValue() * (n + 1 - i);
        const int r = soma % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    return d;
}

bool DadosDemo::gravar(banco::BancoDados& b, ResumoDemo* resumo, QString* erro) {
    banco::Transacao tr(b);
    Gravador g(b);
    const auto S = [](const char* s) { return QString::fromUtf8(s); };

    g.exec(S("INSERT INTO CADASTRO_PARCEIRO (CD_PARCEIRO, NM_FANTASIA, NR_CNPJ_CPF, NM_CONTATO, DS_EMAIL, CD_VERSAO, "
             "VL_ATIVO) VALUES (1, 'Tramelo Parceiro Demonstração', '11222333000181', 'Suporte', "
             "'suporte@tramelo.example', 1, 1)"));
    const struct {
        int id;
        const char* nome;
        const char* cnpj;
    } clientes[] = {{1, "Transportes Demonstração Ltda", "45723174000110"},
                    {2, "Logística Exemplo S.A.", "11444777000161"}};
    for (const auto& c : clientes)
        g.exec(S("INSERT INTO CADASTRO_CLIENTES (CD_CLIENTE, NM_FANTASIA, NR_CNPJ_CPF, CD_PARCEIRO, VL_ATIVO, "
                 "VL_COBRADO_MOTORISTA, TP_REL_PONTO) VALUES (:id, :nome, :cnpj, 1, 1, 25.9, 1)"),
               {{S("id"), c.id}, {S("nome"), S(c.nome)}, {S("cnpj"), S(c.cnpj)}});

    // Registries of each client.
    int motoristaId = 0, veiculoId = 0;
    for (const auto& c : clientes) {
        const int k = c.id; // keys per client: k*10 + n
        const bool principal = k == 1;
        g.exec(S("INSERT INTO CADASTRO_SINDICATO (CD_SINDICATO, DS_SINDICATO, CD_CLIENTE, VL_ATIVO) VALUES "
                 "(:a, :da, :c, 1), (:b, :db, :c, 1)"),
               {{S("a"), k * 10 + 1},
                {S("da"), S("Sindicato dos Trabalhadores em Transportes Rodoviários de São Paulo")},
                {S("b"), k * 10 + 2},
                {S("db"), S("Sindicato dos Condutores de Veículos Rodoviários de Minas Gerais")},
                {S("c"), k}});
        g.exec(S("INSERT INTO CADASTRO_CARGA_HORARIA (CD_CARGA_HORARIA, DS_CARGA_HORARIA, HORAS_TRAB_SEGUNDA, "
                 "HORAS_TRAB_TERCA, HORAS_TRAB_QUARTA, HORAS_TRAB_QUINTA, HORAS_TRAB_SEXTA, HORAS_TRAB_SABADO, "
                 "HORAS_TRAB_DOMINGO, VL_ESCALA, VL_DSR, VL_DIA_DSR, CD_CLIENTE, VL_ATIVO) VALUES "
                 "(:id, '44 horas semanais', '08:00:00', '08:00:00', '08:00:00', '08:00:00', '08:00:00', "
                 "'04:00:00', '00:00:00', 0, 1, 1, :c, 1)"),
               {{S("id"), k * 10 + 1}, {S("c"), k}});
        g.exec(S("INSERT INTO CADASTRO_CARGA_HORARIA (CD_CARGA_HORARIA, DS_CARGA_HORARIA, HORAS_TRAB_1, "
                 "HORAS_TRAB_2, VL_ESCALA, VL_DIAS_CIC, VL_DSR, CD_CLIENTE, VL_ATIVO) VALUES "
                 "(:id, 'Escala 12x36', '12:00:00', '00:00:00', 1, 2, 0, :c, 1)"),
               {{S("id"), k * 10 + 2}, {S("c"), k}});
        const char* grupos[] = {"Frota Própria", "Agregados", "Rota Sul"};
        for (int i = 0; i < 3; ++i)
            g.exec(S("INSERT INTO CADASTRO_GRUPO (CD_GRUPO, DS_GRUPO, CD_CLIENTE, VL_ATIVO) VALUES (:id, :d, :c, 1)"),
                   {{S("id"), k * 10 + i + 1}, {S("d"), S(grupos[i])}, {S("c"), k}});
        const char* funcoes[] = {"Motorista Carreteiro", "Motorista de Entrega", "Ajudante"};
        for (int i = 0; i < 3; ++i)
            g.exec(S("INSERT INTO CADASTRO_FUNCAO (CD_FUNCAO, DS_FUNCAO, CD_CLIENTE, VL_ATIVO) VALUES (:id, :d, :c, 1)"),
                   {{S("id"), k * 10 + i + 1}, {S("d"), S(funcoes[i])}, {S("c"), k}});
        g.exec(S("INSERT INTO CADASTRO_CONTRATANTE (CD_CONTRATANTE, DS_CONTRATANTE, VL_CNPJ, CD_CLIENTE, VL_ATIVO) "
                 "VALUES (:id, :d, :cnpj, :c, 1)"),
               {{S("id"), k * 10 + 1}, {S("d"), S(c.nome)}, {S("cnpj"), S(c.cnpj)}, {S("c"), k}});
        g.exec(S("UPDATE CADASTRO_CLIENTES SET CD_CARGA_HORARIA_PADRAO = :n, CD_CONTRATANTE_PADRAO = :n, "
                 "CD_FUNCAO_PADRAO = :n, CD_GRUPO_PADRAO = :n, CD_SINDICATO_PADRAO = :n WHERE CD_CLIENTE = :c"),
               {{S("n"), k * 10 + 1}, {S("c"), k}});
        g.exec(S("INSERT INTO CADASTRO_FERIADO (DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) VALUES "
                 "(:d, 25, 1, NULL, :c)"),
               {{S("d"), principal ? S("Aniversário de São Paulo") : S("Feriado municipal")}, {S("c"), k}});

        const int nMotoristas = principal ? 24 : 6;
        for (int i = 0; i < nMotoristas; ++i) {
            ++motoristaId;
            const QString nome = S(Nomes[(motoristaId * 7) % 24]) + QLatin1Char(' ') +
                                 S(Sobrenomes[(motoristaId * 3) % 20]) + QLatin1Char(' ') +
                                 S(Sobrenomes[(motoristaId * 11 + 5) % 20]);
            const QDate admissao = QDate(2019, 1, 7).addDays(motoristaId * 53);
            g.exec(S("INSERT INTO CADASTRO_MOTORISTAS (CD_MOTORISTA, DS_NOME, VL_CPF, MATRICULA, NR_CNH, "
                     "DS_CATEGORIA_CNH, DT_VENCIMENTO_CNH, DT_NASCIMENTO, DT_ADMISSAO, DT_INI_CICLO, VL_SENHA_MACRO, "
                     "NR_FONE_CELULAR1, CD_CIDADE_ENDERECO, CD_UF_ENDERECO, CD_SINDICATO, CD_CARGA_HORARIA, "
                     "CD_FUNCAO, CD_GRUPO, CD_CONTRATANTE, CD_CLIENTE, VL_ATIVO) VALUES (:id, :nome, :cpf, :mat, "
                     ":cnh, 'E', :venc, :nasc, :adm, :adm, :macro, :fone, 3550308, 35, :sind, :carga, "
                     ":func, :grupo, :contr, :c, 1)"),
                   {{S("id"), motoristaId},
                    {S("nome"), nome},
                    {S("cpf"), cpfDe(312456000 + motoristaId * 7919)},
                    {S("mat"), QStringLiteral("%1").arg(1000 + motoristaId)},
                    {S("cnh"), QStringLiteral("0%1").arg(4512300000LL + motoristaId * 1371)},
                    {S("venc"), QDate(2027, 3, 1).addDays(motoristaId * 29)},
                    {S("nasc"), QDate(1970, 5, 12).addDays(motoristaId * 311)},
                    {S("adm"), admissao},
                    {S("macro"), QStringLiteral("%1").arg(motoristaId * 37 % 9000 + 1000)},
                    {S("fone"), QStringLiteral("(11) 9%1-%2").arg(8100 + motoristaId).arg(2300 + motoristaId * 17)},
                    {S("sind"), k * 10 + 1 + (i % 4 == 3 ? 1 : 0)},
                    {S("carga"), k * 10 + 1 + (i % 5 == 4 ? 1 : 0)},
                    {S("func"), k * 10 + 1 + (i % 6 == 5 ? 1 : 0)},
                    {S("grupo"), k * 10 + 1 + i % 3},
                    {S("contr"), k * 10 + 1},
                    {S("c"), k}});
            if (i < nMotoristas - 2) { // two drivers without a vehicle
                ++veiculoId;
                const QString placa = QStringLiteral("%1%2%3%4")
                                          .arg(QChar('A' + veiculoId % 26))
                                          .arg(QChar('B' + (veiculoId * 7) % 25))
                                          .arg(QChar('C' + (veiculoId * 3) % 24))
                                          .arg(QStringLiteral("%1%2%3")
                                                   .arg(veiculoId % 10)
                                                   .arg(QChar('A' + veiculoId % 10))
                                                   .arg(veiculoId * 13 % 100, 2, 10, QLatin1Char('0')));
                g.exec(S("INSERT INTO CADASTRO_VEICULOS (CD_VEICULO, DS_PLACA, CD_ID, CD_ID_TECNOLOGIA, CD_MOTORISTA, "
                         "DS_MODELO, VL_ANO_FABRICACAO, VL_ANO_MODELO, CD_CLIENTE, VL_ATIVO) VALUES (:id, :placa, :rid, "
                         "1, :mot, :modelo, :ano, :ano, :c, 1)"),
                       {{S("id"), veiculoId},
                        {S("placa"), placa},
                        {S("rid"), QStringLiteral("%1").arg(880000 + veiculoId * 31)},
                        {S("mot"), motoristaId},
                        {S("modelo"), S(veiculoId % 3 ? "Volvo FH 540" : "Scania R 450")},
                        {S("ano"), 2016 + veiculoId % 8},
                        {S("c"), k}});
            }
        }
    }
    for (const Feriado& f : FeriadosNacionais)
        g.exec(S("INSERT INTO CADASTRO_FERIADO (DS_FERIADO, VL_DIA, VL_MES, VL_ANO, CD_CLIENTE) VALUES (:d, :dia, :mes, "
                 "NULL, NULL)"),
               {{S("d"), S(f.nome)}, {S("dia"), f.dia}, {S("mes"), f.mes}});

    // Access: a client group for the administrator; an operator profile without the system tab.
    g.exec(S("INSERT INTO CADASTRO_GRUPO_CLIENTE (CD_GRUPO_CLIENTE, DS_GRUPO, CD_PARCEIRO, VL_ATIVO) VALUES "
             "(1, 'Grupo Demonstração', 1, 1)"));
    g.exec(S("INSERT INTO CLIENTE_GRUPO (CD_GRUPO_CLIENTE, CD_CLIENTE) VALUES (1, 1), (1, 2)"));
    g.exec(S("INSERT INTO CADASTRO_PERFIL (CD_PERFIL, DS_PERFIL, CD_CLIENTE, VL_ATIVO) VALUES (2, 'Operador', 1, 1)"));
    g.exec(S("INSERT INTO PERFIL_ACESSOS (CD_PERFIL, CD_MENU, CD_TELA, VL_NIVEL) SELECT 2, CD_MENU, NULL, 2 "
             "FROM SIS_MENU WHERE CD_MENU IN (1, 2, 3, 5)"));
    g.exec(S("INSERT INTO PERFIL_ACESSOS (CD_PERFIL, CD_MENU, CD_TELA, VL_NIVEL) SELECT 2, NULL, CD_TELA, 2 "
             "FROM SIS_TELA WHERE CD_MENU IN (1, 2, 3, 5)"));
    const struct {
        int id;
        const char* nome;
        const char* cpf;
        const char* senha;
        int perfil;
        QVariant grupo;
    } usuarios[] = {{1, "Administrador Demonstração", "11144477735", "tramelo", 1, 1},
                    {2, "Operador Demonstração", "52998224725", "operador", 2, QVariant()}};
    for (const auto& u : usuarios)
        g.exec(S("INSERT INTO CADASTRO_USUARIOS (CD_USUARIO, VL_CPF_CNPJ, NM_NOME, NM_SENHA, CD_PERFIL, CD_CLIENTE, "
                 "CD_CLIENTE_ORIGEM, CD_GRUPO_CLIENTE, VL_ATIVO) VALUES (:id, :cpf, :nome, :senha, :perfil, 1, 1, "
                 ":grupo, 1)"),
               {{S("id"), u.id},
                {S("cpf"), S(u.cpf)},
                {S("nome"), S(u.nome)},
                {S("senha"), DigestSenha(S(u.senha), u.id)},
                {S("perfil"), u.perfil},
                {S("grupo"), u.grupo}});

    if (!g.erro().isEmpty() || !tr.confirmar()) {
        if (erro)
            *erro = g.erro().isEmpty() ? tr.erro() : g.erro();
        return false;
    }
    QString texto;
    QTextStream txt(&texto);
    txt << "Empresa de demonstração: " << S(clientes[0].nome) << " (" << motoristaId << " motoristas e " << veiculoId
        << " veículos em dois clientes)\n"
        << "Logins de demonstração:\n"
        << "  Administrador: CPF 11144477735, senha tramelo\n"
        << "  Operador:      CPF 52998224725, senha operador\n";
    txt.flush();
    if (resumo)
        resumo->texto = texto;
    return true;
}

} // namespace servidor
