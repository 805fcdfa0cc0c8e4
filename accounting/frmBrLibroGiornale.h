#pragma once
// The journal articles of the accounting year, newest first: filters by day, amount and
// articles without VAT; adds, changes and deletes the articles without VAT.

#include <memory>

#include "accounting/ElenchiRegistrazioni.h"
#include "core/ui/ElencoPaginato.h"

class DateGiornoMeseUD;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class frmBrLibroGiornale : public ElencoPaginato {
    Q_OBJECT
public:
    explicit frmBrLibroGiornale(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtSelezionaData;
    QLineEdit* txtImporto;
    QCheckBox* chkSoloSenzaIVA;
    QPushButton* cmdSeleziona;
    QPlainTextEdit* txtDescrizione;

    void cmdIns_Click() override;
    void cmdVar_Click() override;
    void cmdDel_Click() override;
    void cmdSeleziona_Click();
    // The unfiltered list of the year (only the articles without VAT when the box is ticked).
    std::unique_ptr<ModelloPaginato> rsTutto();

    std::optional<qint32> IdCorrente() const;

    // Columns of the list.
    enum { ColData, ColDare, ColAvere, ColImporto, ColPrimanota, ColDescrizione };

protected:
    QVariant Aspetto(int riga, int colonna, int ruolo) const override;
    void RigaCambiata() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    std::unique_ptr<ModelloPaginato> Elenco(const elenchi::Filtro& filtro);
    QString m_moneta;
};
