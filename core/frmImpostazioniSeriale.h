#pragma once
#include <QDialog>

#include "core/TestoSeriale.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

// The settings text of a cash register's serial port, chosen part by part. The caller pushes
// the current text; the window pushes back the edited text after OK, the pushed one otherwise.
class frmImpostazioniSeriale : public QDialog {
    Q_OBJECT
public:
    explicit frmImpostazioniSeriale(QWidget* genitore = nullptr);

    QButtonGroup* grpVelocita;
    QButtonGroup* grpParita;
    QButtonGroup* grpBitDati;
    QButtonGroup* grpBitStop;
    QLineEdit* txtSettings;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    TestoSeriale::Scelta Scelta() const;

protected:
    void done(int risultato) override;

private:
    void Risultato();

    QString m_risultato;
    bool m_spinto = false;
};
