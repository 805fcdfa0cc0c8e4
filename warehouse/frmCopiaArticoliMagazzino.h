#pragma once
// Copies an article under a new code with its supplier links. The caller pushes the code of
// the article to copy; given the browse window's rows, they are read again afterwards and
// positioned on the new article.

#include <QDialog>

namespace db { class Recordset; }
class QLineEdit;
class QPushButton;

class frmCopiaArticoliMagazzino : public QDialog {
    Q_OBJECT

public:
    explicit frmCopiaArticoliMagazzino(QWidget* genitore = nullptr, db::Recordset* rsElenco = nullptr);

    void cmdOk_Click();

    QLineEdit* txtCodVecchio;
    QLineEdit* txtCodNuovo;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* Command1;

private:
    db::Recordset* m_rsElenco;
};
