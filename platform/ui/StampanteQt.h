#pragma once
// The printing surface on a QPrinter: a CUPS printer or a PDF file. The painter starts with the
// first thing drawn, so a job that draws nothing sends nothing.

#include <QFont>
#include <QPainter>
#include <memory>

#include "platform/Stampante.h"

class QPrinter;

class StampanteQt : public Stampante {
public:
    explicit StampanteQt(std::unique_ptr<QPrinter> printer);
    ~StampanteQt() override;

    double Larghezza() const override;
    double Altezza() const override;
    double LarghezzaCarta() const override;
    double AltezzaCarta() const override;
    double InizioAreaX() const override;
    double InizioAreaY() const override;
    bool ImpostaCarta(double larghezza, double altezza) override;
    double LarghezzaTesto(const QString& testo) const override;
    double AltezzaRiga() const override;

    QPrinter& Printer() { return *m_printer; }

protected:
    bool ApplicaCarattere(const Carattere& carattere) override;
    void DisegnaTesto(double x, double y, const QString& testo) override;
    void DisegnaLinea(double x1, double y1, double x2, double y2) override;
    void DisegnaRiquadro(double x1, double y1, double x2, double y2) override;
    bool DisegnaImmagine(const QString& file, double x, double y, double larghezza, double altezza) override;
    void PaginaSuccessiva() override;
    void Chiudi() override;
    void Interrompi() override;

private:
    QPainter& Pittore();
    double Punti(double mm) const;  // millimetres to device units
    QPen Penna() const;

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_pittore;
    QFont m_font;
    bool m_iniziato = false;
    bool m_chiuso = false;
};
