#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class DataSet;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The permission tree of one profile: the ribbon tabs (SIS_MENU) and their screens (SIS_TELA),
// each pictured by the profile's access level in PERFIL_ACESSOS. A double click toggles a node
// between no access and full access; every change is written at once. Only profiles of the
// session client are shown or changed.
class TFrmPermissoesPerfil : public QWidget {
    Q_OBJECT
public:
    enum Nivel { SemAcesso = 0, AcessoLeitura = 1, AcessoTotal = 2 };
    enum Tipo { TipoMenu = 1, TipoTela = 2 };
    static constexpr int Topo = 90;
    static constexpr int RoleNivel = Qt::UserRole;    // a node's picture (its level)
    static constexpr int RoleTipo = Qt::UserRole + 1; // menu or screen

    explicit TFrmPermissoesPerfil(QWidget* pai = nullptr);
    ~TFrmPermissoesPerfil() override;

    int IdPerfil = 0;
    // The profile and its description; then CarregarArvore().
    void DefinirPerfil(int idPerfil, const QString& descricao);

    QFrame* pnlPermissoes = nullptr;
    QLabel* lblTitulo = nullptr;
    QTreeWidget* tvPermissoes = nullptr;
    QToolButton* btnLiberarTodos = nullptr;
    QToolButton* btnBloquearTodos = nullptr;
    QToolButton* btnFechar = nullptr;
    QGroupBox* gbLegenda = nullptr;
    DataSet* fdqPermissoes = nullptr;

    static QString SqlPermissoes();
    static QString TextoNivel(int nivel); // "Sem Acesso", "Acesso Leitura", "Acesso Total"
    static QPixmap ImagemNivel(int nivel);

    void CarregarArvore();
    void tvPermissoesDblClick(QTreeWidgetItem* no);
    void btnLiberarTodosClick();
    void btnBloquearTodosClick();
    void btnFecharClick();

    // The plain message box ("erro 1"); tests replace it.
    using GanchoMensagem = std::function<void(const QString&)>;
    static void DefinirGanchoMensagem(GanchoMensagem g);

signals:
    void fechada(); // "Fechar": the screen is released afterwards

private:
    void montarTela();
    bool perfilDoCliente() const;
    bool executar(const QString& sql, int codigo);
    void mensagem(const QString& texto);
    static QString caminho(QTreeWidgetItem* no);
    QTreeWidgetItem* noPorCaminho(const QString& caminho) const;

    bool FDoCliente = false;
};
