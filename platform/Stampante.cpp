/*
 * The public calls of the printing surface keep the state every backend shares (current position,
 * page number, line thickness and font) and leave the drawing to protected virtual methods. Text,
 * lines, boxes and new pages move the position once the backend call has returned, so a backend
 * that throws leaves the position as it was. The recording backend turns each accepted font and
 * each drawing into an entry of one list, stamped with the page and font in force, and its queries
 * read that list back.
 */
#include "platform/Stampante.h"

#include <QFileInfo>

bool Stampante::ImpostaCarattere(const Carattere& carattere)
{
    // The backend is asked last, and m_carattere changes only after it accepts, so a refusal
    // leaves text measured and drawn in the earlier font.
    if (carattere.Nome.trimmed().isEmpty() || carattere.Punti <= 0 || !ApplicaCarattere(carattere))
        return false;
    m_carattere = carattere;
    return true;
}

void Stampante::Stampa(const QString& testo)
{
    // An empty text draws nothing but still ends the line, so Stampa("") leaves a blank line of
    // the current font's height.
    if (!testo.isEmpty())
        DisegnaTesto(m_x, m_y, testo);
    m_x = 0;
    m_y += AltezzaRiga();
}

void Stampante::StampaAccanto(const QString& testo)
{
    if (!testo.isEmpty())
        DisegnaTesto(m_x, m_y, testo);
    // The width is taken in the current font, so a font change between two pieces of one line must
    // come after the first piece is printed.
    m_x += LarghezzaTesto(testo);
}

void Stampante::ImpostaSpessoreLinea(double mm) { m_spessore = mm > 0 ? mm : 0; }

void Stampante::Linea(double x1, double y1, double x2, double y2)
{
    DisegnaLinea(x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
}

void Stampante::Riquadro(double x1, double y1, double x2, double y2)
{
    DisegnaRiquadro(x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
}

bool Stampante::Immagine(const QString& file, double x, double y, double larghezza, double altezza)
{
    return DisegnaImmagine(file, x, y, larghezza, altezza);
}

void Stampante::NuovaPagina()
{
    // The backend runs before the counter moves: inside PaginaSuccessiva, Pagina() is still the
    // page being ended, and if it throws, page and position stay unchanged.
    PaginaSuccessiva();
    ++m_pagina;
    m_x = 0;
    m_y = 0;
}

void Stampante::Fine() { Chiudi(); }

void Stampante::Annulla() { Interrompi(); }

// ---- recording surface ----

double StampanteRegistrata::LarghezzaTesto(const QString& testo) const
{
    return testo.size() * CarattereCorrente().Punti * 0.2;
}

bool StampanteRegistrata::ImpostaCarta(double larghezza, double altezza)
{
    // Font entries do not count as drawing, so a font may be chosen before the paper; the first
    // text, line, box or picture fixes the size.
    for (const Operazione& o : operazioni)
        if (o.tipo != Tipo::Carattere)
            return false;
    m_larghezza = larghezza;
    m_altezza = altezza;
    return true;
}

double StampanteRegistrata::AltezzaRiga() const { return CarattereCorrente().Punti * 0.5; }

QStringList StampanteRegistrata::Testi(int pagina) const
{
    QStringList t;
    for (const Operazione& o : operazioni)
        if (o.pagina == pagina && o.tipo == Tipo::Testo)
            t << o.testo;
    return t;
}

bool StampanteRegistrata::ApplicaCarattere(const Carattere& carattere)
{
    for (const QString& n : CaratteriRifiutati)
        if (n.compare(carattere.Nome, Qt::CaseInsensitive) == 0)
            return false;
    // The new font is passed explicitly because CarattereCorrente() still returns the earlier one
    // until this method has answered true.
    Operazione o{Tipo::Carattere, Pagina(), 0, 0, 0, 0, carattere.Nome, carattere};
    operazioni.append(o);
    return true;
}

void StampanteRegistrata::Registra(Tipo tipo, double x, double y, double x2, double y2, const QString& testo)
{
    operazioni.append({tipo, Pagina(), x, y, x2, y2, testo, CarattereCorrente()});
}

void StampanteRegistrata::DisegnaTesto(double x, double y, const QString& testo) { Registra(Tipo::Testo, x, y, x, y, testo); }

void StampanteRegistrata::DisegnaLinea(double x1, double y1, double x2, double y2) { Registra(Tipo::Linea, x1, y1, x2, y2, QString()); }

void StampanteRegistrata::DisegnaRiquadro(double x1, double y1, double x2, double y2)
{
    Registra(Tipo::Riquadro, x1, y1, x2, y2, QString());
}

bool StampanteRegistrata::DisegnaImmagine(const QString& file, double x, double y, double larghezza, double altezza)
{
    if (!QFileInfo(file).isFile())
        return false;
    // The size becomes an opposite corner, as for boxes: a 30 by 40 picture at 10, 20 is kept as
    // 10, 20, 40, 60.
    Registra(Tipo::Immagine, x, y, x + larghezza, y + altezza, file);
    return true;
}

void StampanteRegistrata::PaginaSuccessiva()
{
    // Pagina() + 1 is the page about to start: with ErroreAPagina at 3, the first call passes (2)
    // and the second throws (3). The counter then stays at 2, so a further call throws again.
    if (ErroreAPagina > 0 && Pagina() + 1 >= ErroreAPagina)
        throw ErroreStampante(QStringLiteral("errore della stampante"));
}
