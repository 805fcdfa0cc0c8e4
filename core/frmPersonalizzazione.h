#pragma once
#include <QDialog>
#include <QList>
#include <array>
#include <functional>

#include "core/modOpzioni.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

// "Personalizzazione": most of the options on eleven pages. "OK" checks, copies every control
// into OpzioniProgramma and saves it with the access-control switch and the program users.
class frmPersonalizzazione : public QDialog {
    Q_OBJECT
public:
    explicit frmPersonalizzazione(QWidget* genitore = nullptr);

    void cmdOk_Click();
    void cmdAbort_Click() { reject(); }
    void cmdImpostaSeriale_Click();

    // The index of the page on show (0 "Generale" .. 10 "Elenchi") and its help topic.
    int Pagina() const { return m_pagina; }
    QString Guida() const;

    QTabWidget* TabStrip1;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;
    QGroupBox* frDatiUtente;
    QCheckBox* chkStampaDatiDitta;
    QLineEdit* txtStUtY;
    QLineEdit* txtStUtX;
    QPushButton* cmdModiDatiUtente;


protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // One control bound to one option: shown when the window opens, checked (false: refused,
    // with its message shown and the focus on the control) and copied back on "OK".
    struct Legame {
        std::function<void()> carica;
        std::function<bool()> valida;
        std::function<void()> salva;
    };
    struct Posto {
        QWidget* pagina;
        QFormLayout* campi;
    };
    // The "Dati utente" values of a document page.
    struct DatiUtente {
        bool stampa = false;
        QString y;
        QString x;
        OpzioniDocumento* documento = nullptr;
    };

    // A page on its tab; `scorre`: inside a scroll area, for the pages longer than the window.
    QWidget* NuovaPagina(const QString& titolo, QFormLayout*& campi, bool scorre = true);
    QCheckBox* Spunta(QFormLayout* campi, const char* nome, const QString& testo, bool& campo);
    QLineEdit* Casella(const char* nome);
    QLineEdit* Testo(QFormLayout* campi, const char* nome, const QString& etichetta, QString& campo);
    QLineEdit* Numero(QFormLayout* campi, const char* nome, const QString& etichetta, qint16& campo, bool conSegno = false,
                      bool zeroVuoto = false, bool copie = false);
    template <class T>
    QList<QRadioButton*> Scelta(QFormLayout* campi, const QString& titolo, const QList<std::tuple<const char*, QString, T>>& voci,
                                T& campo);
    QLabel* EtichettaDi(QWidget* controllo) const;
    void Mostra(QWidget* controllo, bool visibile);
    void Abilita(QCheckBox* spunta, QList<QWidget*> controlli);
    void Visibile(QCheckBox* spunta, QList<QWidget*> controlli);

    void PaginaGenerale();
    void PaginaMagazzino();
    void PaginaDistinta();
    void PaginaDocumento(int indice, const QString& titolo, OpzioniDocumento& o, const char* parteOpzioni, const char* parteCaselle,
                         const char* parteAccorcia, const char* parteCopie, const char* parteNote, const char* partePersonalizza,
                         const QString& codice, QFormLayout*& campi);
    void PaginaVendite();
    void PaginaElenchi();

    void CambioPagina(int tab);
    void SalvaDatiUtente();
    void CaricaDatiUtente();
    void RegoleModulo(int indice);
    void RegoleRegistratore();
    int Modello() const;

    QList<Legame> m_legami;
    QList<std::function<bool()>> m_controlli;  // the checks of "OK", in order
    QList<QWidget*> m_pagine;                  // by tab
    QList<int> m_indici;                       // the page index of each tab
    std::array<DatiUtente, 11> m_datiUtente{};
    std::array<QVBoxLayout*, 11> m_postoDatiUtente{};
    std::array<std::function<void()>, 11> m_regoleModulo{};
    int m_pagina = 0;
    QList<QRadioButton*> m_modelli;
    QCheckBox* m_chkStampaScontrino = nullptr;
    QCheckBox* m_chkChiudiScontrino = nullptr;
    QCheckBox* m_chkRepartoInCollocazione = nullptr;
    QGroupBox* m_frPorta = nullptr;
    QGroupBox* m_frModello = nullptr;
    QPushButton* m_cmdImpostaSeriale = nullptr;
};
