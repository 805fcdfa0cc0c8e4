#pragma once
// The entry grid: a model over an array of rows, shown in a GrigliaRegistrazione. The models
// own the column checks, the key filters and the editors opened from a cell; the windows own
// the arrays and react to the models' signals.
//
// Every grid ends with a new-row line: a value accepted there appends an entry. Ctrl+Del
// deletes the current row. A refused value shows its message and the cell stays in edit with
// the text typed, selected.
//
// No window opens while the grid commits a cell: a check that needs a chooser or refuses runs
// before the value is stored, with the editor open and nothing queued; a notice or a question
// that follows a value stored waits for the commit's end (DopoConferma).

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>

#include "core/modTastiera.h"

namespace griglie {

// An item of a column's value list: the stored value and the text shown for it.
struct Voce {
    QVariant valore;
    QString testo;
};

// What a key pressed outside typing did.
enum class EsitoTasto { NonGestito, Ingoiato, Cambiato };

class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // The column check, then the value stored (a new entry first on the new-row line). False
    // when the check refused it.
    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo = Qt::EditRole) override;
    bool removeRows(int riga, int quante, const QModelIndex& genitore = QModelIndex()) override;

    // Entries in use; the new-row line comes after them.
    virtual int NumeroRighe() const = 0;
    bool RigaNuova(int riga) const { return riga == NumeroRighe(); }
    // Captions by column.
    void ImpostaTitoli(const QStringList& titoli) { m_titoli = titoli; }
    // A locked column takes no value.
    void BloccaColonna(int colonna, bool bloccata);
    // The value list of a column (empty for a typed column).
    virtual QList<Voce> ValoriColonna(int colonna) const;
    // The key filter of a cell being typed: the key to keep, 0 to swallow it.
    virtual char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella);
    // Ins, Del and the other keys that are not typed.
    virtual EsitoTasto TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori);
    // The text a cell's editor starts from.
    virtual QString TestoModifica(int riga, int colonna) const;
    // Reads the array again (after the window changed it).
    void Aggiorna();

    // A notice or a question that follows a value stored (from Memorizza or a ColonnaAggiornata
    // handler): shown once the grid has ended the commit of the cell, after the moves the model
    // asked for. A window opened inside the commit would run them, and the view would commit
    // and release the editor under the key that is being handled. A value stored by a call of
    // setData from outside the grid shows it at the end of setData.
    void DopoConferma(std::function<void()> finestra);
    // Held by the grid while it commits a cell (stores its value, closes its editor, moves):
    // what DopoConferma is given meanwhile waits for the end of the outermost one, then runs
    // queued (after the event under way and the moves it queued), or at once with `subito`.
    class Conferma {
    public:
        Conferma(ModelloGriglia* modello, bool subito);
        ~Conferma();
        Conferma(const Conferma&) = delete;
        Conferma& operator=(const Conferma&) = delete;

    private:
        QPointer<ModelloGriglia> m_modello;
        bool m_subito;
    };
    // A value is being checked or stored, or the grid is committing a cell.
    bool InConferma() const { return m_conferme > 0 || m_memorizzando; }

signals:
    // Any value stored, row added or deleted, or cell changed by a key.
    void Modificato();
    // A column's value was stored in a row.
    void ColonnaAggiornata(int riga, int colonna);
    void RigaEliminata(int riga);
    // The cursor should move to this cell once the current edit has ended.
    void VaiA(int riga, int colonna);

protected:
    virtual int Colonne() const = 0;
    virtual QString Mostra(int riga, int colonna) const = 0;
    virtual bool AllineaADestra(int colonna) const;
    virtual bool Modificabile(int colonna) const = 0;
    // The check before a value is stored; it may rewrite the value. False refuses it (the
    // check has shown why).
    virtual bool Controlla(int riga, int colonna, QString& testo) = 0;
    virtual void Memorizza(int riga, int colonna, const QString& testo) = 0;
    virtual void AggiungiRiga() = 0;
    virtual void EliminaRiga(int riga) = 0;
    // A refusal with its warning.
    static bool Rifiuta(const QString& messaggio);
    // Makes an entry for the new-row line; its index.
    int Accoda();
    void RigaCambiata(int riga);

private:
    // What DopoConferma was given, in order; none while a commit is under way.
    void EseguiRinviate();

    QStringList m_titoli;
    QSet<int> m_bloccate;
    int m_conferme = 0;
    bool m_memorizzando = false;
    QList<std::function<void()>> m_rinviate;
};

// ---- the view ----
// Column widths of any table: each as wide as its title and its sample (the longest value it
// takes; an empty sample: as wide as its values), `larga` taking the free width.
void LarghezzeColonne(QTableView* griglia, const QStringList& campioni, int larga);
// After LarghezzeColonne: the grid asks for the room that shows each of `testi` whole in the
// column `larga`, as a cell and as the open list of a list cell.
void LarghezzaMinimaLarga(QTableView* griglia, int larga, const QStringList& testi);

class GrigliaRegistrazione : public QTableView {
    Q_OBJECT
public:
    explicit GrigliaRegistrazione(QWidget* genitore = nullptr);
    void ImpostaModello(ModelloGriglia* modello);
    ModelloGriglia* Modello() const { return m_modello; }
    // Stores the value being typed, if any, and ends the edit; a notice that follows it is shown
    // before this returns. Nothing while the grid's own commit is under way (a handler of the
    // value stored): that commit stores the value and ends the edit.
    void ConfermaModifica();
    // Deletes the current row (not the new-row line).
    bool EliminaRigaCorrente();
    void LarghezzeColonne(const QStringList& campioni, int larga) { griglie::LarghezzeColonne(this, campioni, larga); }
    // A cell is being typed.
    bool InModifica() const { return state() == QAbstractItemView::EditingState; }
    // Tab: the next cell that takes a value (Shift: the previous), past the row's end the next
    // row's first; past the new-row line's end (before the first row) the window's next field
    // (previous). From the cell given, else from the current one.
    void Tabula(bool avanti, int riga = -1, int colonna = -1);
    // Opens the list of a list cell (a click, F4, Alt+Down).
    void ApriLista(const QModelIndex& indice);

protected:
    // The window's own focus stays in the grid when the cell being typed closes: Qt keeps it only
    // while the window is active, and a cell's check that showed a window (a chooser, a message)
    // leaves it inactive until the window manager gives it back, some time later: its focus would
    // then fall on its next control, with the keys typed meanwhile and Enter on its default button.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint passo) override;
    // A commit the view makes (the editor left by a click, the cell changed): what follows the
    // value stored waits for its end.
    void commitData(QWidget* editor) override;
    void reset() override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) override;

private:
    bool CellaLista(const QModelIndex& indice) const;
    // The control the window gives the keyboard to when it is activated is in the grid: the cell
    // being typed, else the grid itself.
    void FuocoNellaGriglia();
    // The first column shown.
    int PrimaColonna() const;
    ModelloGriglia* m_modello = nullptr;
    // Clicks counted: a move asked before the last one is dropped.
    quint32 m_clic = 0;
};

}  // namespace griglie
