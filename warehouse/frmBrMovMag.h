#pragma once
#include <QDialog>
#include <optional>

class QPushButton;
class QTableView;
class DateGiornoUD;
class ModelloPaginato;

// "Movimenti di magazzino": the stock journal of one movement date, read a page at a time, with
// change and delete.
class frmBrMovMag : public QDialog {
    Q_OBJECT
public:
    explicit frmBrMovMag(QWidget* genitore = nullptr);

    void cmdCerca_Click();
    void cmdVar_Click();
    void cmdDel_Click();

    // The movement of the current row; nothing when the list is empty.
    std::optional<qint32> IdCorrente() const;
    // Moves the current row by `passo`, staying on the first or last; false when it did not move.
    bool Sposta(int passo);
    // The current row was written again: show it as stored.
    void RigaCambiata(qint32 id);
    ModelloPaginato* Modello() const { return m_modello; }

    DateGiornoUD* txtData;
    QPushButton* cmdCerca;
    QTableView* DBGrid1;
    QPushButton* cmdVar;
    QPushButton* cmdDel;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

    void done(int risultato) override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CaricaData(const QString& data);
    void AggiornaPulsanti();
    int RigaCorrente() const;
    void VaiARiga(int riga);

    ModelloPaginato* m_modello = nullptr;
};
