#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Visualizza lista": the rows of one unloading list with the description of each barcode's
// article (empty for a barcode of no article). Pops the list's identifier, description and date.
class frmVisualizzaListaScarico : public QDialog {
    Q_OBJECT
public:
    explicit frmVisualizzaListaScarico(QWidget* genitore = nullptr);

    QLineEdit* txtData;
    QLineEdit* txtDescrizione;
    QTableView* DBGrid1;
    QPushButton* cmdChiudi;

private:
    QStandardItemModel* m_modello;
};
