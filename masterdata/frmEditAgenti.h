#pragma once
#include <array>

#include "masterdata/modAgenti.h"
#include <QLineEdit>

#include "core/ui/ModificaTabella.h"

class QLabel;
class QRadioButton;
class frmBrAgenti;

// One agent: the party (chosen among the suppliers when adding) and the commission rule.
class frmEditAgenti : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditAgenti(frmBrAgenti& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;

    // Leaving the name box: looks the typed name up among the suppliers.
    void txtCliente_LostFocus();
    void cmdVariaCliente_Click();
    qint32 IdCliFor() const { return m_idCliFor; }

    QLineEdit* txtCliente;
    QPushButton* cmdVariaCliente;
    QRadioButton* optProvvFissa;
    QRadioButton* optProvvSconto;
    QRadioButton* optProvvMagazzino;
    QLabel* lblProvvFissa;
    QLineEdit* txtProvvFissa;
    std::array<QLineEdit*, modAgenti::NumeroFasce> txtFasciaFin;
    std::array<QLineEdit*, modAgenti::NumeroFasce> txtFasciaProvv;

protected:
    QWidget* PrimoControllo() override { return txtCliente; }
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void MostraMetodo();
    QString Metodo() const;

    qint32 m_idCliFor = -1;
    QString m_testoAllIngresso;
    bool m_ricercaFallita = false;
    std::array<QList<QWidget*>, modAgenti::NumeroFasce> m_rigaFascia;
};
