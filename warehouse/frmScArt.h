#pragma once
// The article chooser: the article searches hand it the candidate rows, one of which the user
// picks. It pops the price band (1 to 4 show that band's selling price).

#include <QDialog>

#include "core/ui/modScelte.h"

class QAbstractTableModel;
class QCheckBox;
class QPushButton;
class QTableView;

class frmScArt : public QDialog, public FinestraScelta {
    Q_OBJECT

public:
    explicit frmScArt(QWidget* genitore = nullptr);
    ~frmScArt() override;

    QTableView* DBGrid1;
    QCheckBox* chkSoloPresenti;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    // `parametro`: the supplier whose link the chosen article is read with.
    void ImpostaScelta(db::Recordset& righe, const QVariant& parametro) override;
    // Chooses the current row; nothing when no row is shown.
    void cmdOk_Click();
    void chkSoloPresenti_Click();
    int Fascia() const { return m_fascia; }

protected:
    void done(int risultato) override;

private:
    QAbstractTableModel* m_modello = nullptr;
    db::Recordset* m_righe = nullptr;
    int m_fascia = 0;
};
