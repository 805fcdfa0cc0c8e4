#pragma once
// The browse of a large register (registrations, journal articles): a grid over a paged model
// read a page at a time as it scrolls, "&Aggiungi", "&Modifica", "&Elimina", "Chiudi" and
// "&?", Ins and Del, a double click to change. Each browse puts its filters above the grid,
// gives the model for them and says how a row looks.

#include <QDialog>
#include <QVariantList>
#include <functional>
#include <memory>

class ModelloPaginato;
namespace modErroriCondivisione { class Scrittura; }
class QIdentityProxyModel;
class QPushButton;
class QTableView;
class QVBoxLayout;

class ElencoPaginato : public QDialog {
    Q_OBJECT
public:
    QTableView* DBGrid1;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdDel;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

    virtual void cmdIns_Click() = 0;
    virtual void cmdVar_Click() = 0;
    virtual void cmdDel_Click() = 0;

    ModelloPaginato* Modello() const { return m_modello.get(); }
    // The row shown current, -1 for none.
    int RigaCorrente() const;
    // The value of a column of the model in a row (hidden columns included).
    QVariant Valore(int riga, int colonna) const;
    QVariantList ChiaveCorrente() const;
    // The moves of an edit window opened from the browse: the current row goes back or forth,
    // reading the next page when it reaches the rows read so far, and gives element `parte` of
    // its key; invalid at either end, where the row stays.
    std::function<QVariant(bool avanti)> Scorrimento(int parte);

protected:
    ElencoPaginato(QWidget* genitore, const char* nome, const QString& titolo, const QString& guida);

    // Where the filters go, above the grid.
    QVBoxLayout* Sopra() const { return m_sopra; }
    // Where a box goes below the grid.
    QVBoxLayout* Sotto() const { return m_sotto; }
    // Shows a new set of rows (the window keeps it); `nascoste` are the columns read for the
    // window only; `larga` takes the free width (-1: the last one shown). The first row becomes
    // current.
    void ImpostaModello(std::unique_ptr<ModelloPaginato> modello, const QList<int>& nascoste, int larga = -1);
    // After an edit window closed: the rows read again as they are stored, up to the row of
    // `chiave` (the row saved, or the one left current), which becomes current and shown; when
    // it is gone, the row after it.
    void Rileggi(const QVariantList& chiave);
    // After a delete: the row goes, the next (or the last) becomes current.
    void Eliminata(const QVariantList& chiave);
    // The grid, or "&Aggiungi" when the list is empty.
    void Fuoco();
    // The registrations' rights: the accounting area's and the journal entries' own (2 add,
    // 3 change, 4 delete). Each refusal has spoken.
    static bool PermessoRegistrazioni(int azione);
    // "&Aggiungi" and "&Modifica": the right, then the edit window by name (for a change the
    // current row's id is pushed before the action); afterwards the rows are read again, the
    // row added (or changed and left current) current, as the window's properties
    // "idUltimoSalvato" and "dataUltimoSalvato" tell, whether or not anything was saved.
    void Aggiungi(const QString& finestra);
    void Modifica(const QString& finestra);
    // "&Elimina" once asked: deletes the current row in one unit; a row other data refer to
    // stays and `messaggioInUso` is told. The next row (or the last) becomes current.
    void EliminaCorrente(const std::function<void(modErroriCondivisione::Scrittura&, qint32 id)>& elimina,
                         const QString& messaggioInUso);

    // How a cell looks beyond its text (colour, picture, tick, tip); nothing by default.
    virtual QVariant Aspetto(int riga, int colonna, int ruolo) const;
    // The current row changed (or the list): buttons and boxes follow it.
    virtual void RigaCambiata();

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ApriModifica(const QString& finestra, int azione);
    class Aspetti;
    friend class Aspetti;
    void Seleziona(int riga);

    std::unique_ptr<ModelloPaginato> m_modello;
    Aspetti* m_aspetti;
    QVBoxLayout* m_sopra;
    QVBoxLayout* m_sotto;
    bool m_rigaSeguita = false;  // the current row's change was followed by RigaCambiata
};
