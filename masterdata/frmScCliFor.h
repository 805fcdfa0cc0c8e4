#pragma once
// The party chooser: the choosers hand it the candidate rows, one of which the user picks.

#include <QDialog>

#include "core/ui/modScelte.h"
#include "platform/ui/ModelloRecordset.h"

class QPushButton;
class QTableView;

class frmScCliFor : public QDialog, public FinestraScelta {
    Q_OBJECT

public:
    explicit frmScCliFor(QWidget* genitore = nullptr);

    QTableView* DBGrid1;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();
    // `parametro`: the kind code "C", "F" or "A".
    void ImpostaScelta(db::Recordset& righe, const QVariant& parametro) override;

protected:

private:
    ModelloRecordset m_modello;
    db::Recordset* m_righe = nullptr;
};
