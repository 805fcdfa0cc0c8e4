#pragma once
// The printing surface: what the program draws on a printer page. Positions and sizes are in
// millimetres from the top left corner of the printable area; the surface keeps a current
// position, as a printer object does, that text output moves.
//
// Backends: StampanteQt (platform/ui: QPrinter, real printers through CUPS and PDF files) and
// StampanteRegistrata (below: keeps what is drawn, for tests).

#include <QList>
#include <QString>
#include <stdexcept>

// The printer or its driver failed while printing (the job cannot go on).
class ErroreStampante : public std::runtime_error {
public:
    explicit ErroreStampante(const QString& testo) : std::runtime_error(testo.toStdString()) {}
};

class Stampante {
public:
    struct Carattere {
        QString Nome;
        double Punti = 10;
        bool Grassetto = false;
        bool Corsivo = false;
        friend bool operator==(const Carattere&, const Carattere&) = default;
    };

    virtual ~Stampante() = default;

    // The printable area.
    virtual double Larghezza() const = 0;
    virtual double Altezza() const = 0;
    // The whole paper, and where the printable area starts on it (the printer's own margins),
    // for what is placed from the paper's edge.
    virtual double LarghezzaCarta() const { return Larghezza(); }
    virtual double AltezzaCarta() const { return Altezza(); }
    virtual double InizioAreaX() const { return 0; }
    virtual double InizioAreaY() const { return 0; }
    // The paper of a form of its own size (portrait, in millimetres), set before anything is
    // drawn; false once the job has started drawing, with the paper unchanged.
    virtual bool ImpostaCarta(double larghezza, double altezza) = 0;

    double X() const { return m_x; }
    double Y() const { return m_y; }
    void ImpostaX(double x) { m_x = x; }
    void ImpostaY(double y) { m_y = y; }

    // False, with the font unchanged, when the backend cannot have that font.
    bool ImpostaCarattere(const Carattere& carattere);
    const Carattere& CarattereCorrente() const { return m_carattere; }
    virtual double LarghezzaTesto(const QString& testo) const = 0;
    // The height of one line of the current font.
    virtual double AltezzaRiga() const = 0;

    // Text at the current position; then the position moves to the start of the next line.
    void Stampa(const QString& testo);
    // Text at the current position; the position moves to the end of the text.
    void StampaAccanto(const QString& testo);

    void ImpostaSpessoreLinea(double mm);
    double SpessoreLinea() const { return m_spessore; }
    void Linea(double x1, double y1, double x2, double y2);
    void Riquadro(double x1, double y1, double x2, double y2);
    // A picture file scaled into the rectangle; false when the file cannot be read.
    bool Immagine(const QString& file, double x, double y, double larghezza, double altezza);

    // Ends the page; the position goes back to the top left corner.
    void NuovaPagina();
    int Pagina() const { return m_pagina; }
    // Sends the job (nothing is sent when nothing was drawn); Annulla drops it instead.
    void Fine();
    void Annulla();

protected:
    virtual bool ApplicaCarattere(const Carattere& carattere) = 0;
    virtual void DisegnaTesto(double x, double y, const QString& testo) = 0;
    virtual void DisegnaLinea(double x1, double y1, double x2, double y2) = 0;
    virtual void DisegnaRiquadro(double x1, double y1, double x2, double y2) = 0;
    virtual bool DisegnaImmagine(const QString& file, double x, double y, double larghezza, double altezza) = 0;
    virtual void PaginaSuccessiva() = 0;
    virtual void Chiudi() = 0;
    virtual void Interrompi() = 0;

private:
    double m_x = 0;
    double m_y = 0;
    double m_spessore = 0.2;
    int m_pagina = 1;
    Carattere m_carattere{QStringLiteral("Courier New"), 10, false, false};
};

// A surface that keeps every drawing operation. Its fixed-pitch metrics make layouts easy to
// check: a character is 0.2 mm wide per point, a line 0.5 mm high per point (10 points: 2 mm
// by 5 mm).
class StampanteRegistrata : public Stampante {
public:
    enum class Tipo { Testo, Linea, Riquadro, Immagine, Carattere };
    struct Operazione {
        Tipo tipo;
        int pagina;
        double x, y, x2, y2;
        QString testo;  // the text, the picture file, or the font name
        Carattere carattere;
    };

    StampanteRegistrata(double larghezza = 200, double altezza = 287) : m_larghezza(larghezza), m_altezza(altezza) {}

    double Larghezza() const override { return m_larghezza; }
    double Altezza() const override { return m_altezza; }
    // The recording surface has no margins: the paper is the area.
    bool ImpostaCarta(double larghezza, double altezza) override;
    double LarghezzaTesto(const QString& testo) const override;
    double AltezzaRiga() const override;

    // Font names the surface refuses, as a printer refuses fonts it lacks.
    QStringList CaratteriRifiutati;
    // The printer fails (ErroreStampante) when it reaches this page; 0 never.
    int ErroreAPagina = 0;

    QList<Operazione> operazioni;
    bool finito = false;
    bool annullato = false;
    // Pages ended with NuovaPagina, plus the last one.
    int Pagine() const { return Pagina(); }
    // The texts drawn on one page, in order.
    QStringList Testi(int pagina) const;

protected:
    bool ApplicaCarattere(const Carattere& carattere) override;
    void DisegnaTesto(double x, double y, const QString& testo) override;
    void DisegnaLinea(double x1, double y1, double x2, double y2) override;
    void DisegnaRiquadro(double x1, double y1, double x2, double y2) override;
    bool DisegnaImmagine(const QString& file, double x, double y, double larghezza, double altezza) override;
    void PaginaSuccessiva() override;
    void Chiudi() override { finito = true; }
    void Interrompi() override { annullato = true; }

private:
    void Registra(Tipo tipo, double x, double y, double x2, double y2, const QString& testo);
    double m_larghezza;
    double m_altezza;
};
