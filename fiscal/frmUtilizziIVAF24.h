#pragma once
#include <QDate>
#include <QDialog>

#include "platform/Recordset.h"

class QPushButton;
class QTableView;

namespace utilizzif24 {
class ModelloUtilizzi;
class DelegatoUtilizzi;
}

// The VAT credit used on F24 payment forms in one VAT year: one row per use, written one by one
// as the user leaves each row of the grid. Pops the year, then its end and start dates.
class frmUtilizziIVAF24 : public QDialog {
    Q_OBJECT
public:
    explicit frmUtilizziIVAF24(QWidget* genitore = nullptr);

    int Anno() const { return m_anno; }
    const QDate& DataIni() const { return m_dataIni; }
    const QDate& DataFin() const { return m_dataFin; }

    // The rows of UtilizziIVA of the year, by date.
    db::Recordset Data1;
    QTableView* TDBGrid1;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

    // Writes the row being typed; false, with the message shown and the row still in editing,
    // when it cannot be written. True when no row is being typed.
    bool SalvaRiga();
    // Drops what was typed in the row being edited.
    void AnnullaRiga();
    bool RigaInModifica() const;

protected:
    void done(int risultato) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    int m_anno = 0;
    QDate m_dataIni;
    QDate m_dataFin;
    utilizzif24::ModelloUtilizzi* m_modello;
    utilizzif24::DelegatoUtilizzi* m_delegato;
    bool m_riposizionando = false;
};
