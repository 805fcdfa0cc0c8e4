/*
 * Converts letterhead text to a QTextDocument and back, one paragraph to one text block and one
 * run of equal format to one fragment. InDocumento writes through a cursor; DaDocumento walks the
 * blocks and joins neighbouring fragments whose kept format is the same. The two Allineamento
 * overloads translate the alignment in each direction.
 */
#include "core/ui/TestoRiccoQt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace TestoRiccoQt {

namespace {

Qt::Alignment Allineamento(TestoRtf::Allineamento a)
{
    switch (a) {
    case TestoRtf::Allineamento::Centro: return Qt::AlignHCenter;
    case TestoRtf::Allineamento::Destra: return Qt::AlignRight;
    case TestoRtf::Allineamento::Giustificato: return Qt::AlignJustify;
    case TestoRtf::Allineamento::Sinistra: break;
    }
    return Qt::AlignLeft;
}

TestoRtf::Allineamento Allineamento(Qt::Alignment a)
{
    // The alignment is a set of flags, so single bits are tested; a value with none of these three
    // reads as left.
    if (a & Qt::AlignHCenter) return TestoRtf::Allineamento::Centro;
    if (a & Qt::AlignRight) return TestoRtf::Allineamento::Destra;
    if (a & Qt::AlignJustify) return TestoRtf::Allineamento::Giustificato;
    return TestoRtf::Allineamento::Sinistra;
}

}  // namespace

void InDocumento(const TestoRtf::Testo& testo, QTextDocument& documento)
{
    documento.clear();
    QTextCursor c(&documento);
    bool primo = true;
    for (const TestoRtf::Paragrafo& p : testo) {
        QTextBlockFormat b;
        b.setAlignment(Allineamento(p.Allinea));
        // A cleared document still holds one empty block. The first paragraph takes it over, so
        // three paragraphs give three blocks and not four with an empty one in front. An empty
        // text leaves that block, which DaDocumento reads as one paragraph without fragments.
        if (primo)
            c.setBlockFormat(b);
        else
            c.insertBlock(b);
        primo = false;
        for (const TestoRtf::Frammento& f : p.Frammenti) {
            QTextCharFormat cf;
            cf.setFontFamilies({f.Carattere});
            cf.setFontPointSize(f.Punti);
            cf.setFontWeight(f.Grassetto ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(f.Corsivo);
            cf.setFontUnderline(f.Sottolineato);
            cf.setFontStrikeOut(f.Barrato);
            cf.setForeground(QColor::fromRgb(f.Colore));
            c.insertText(f.Testo, cf);
        }
    }
}

TestoRtf::Testo DaDocumento(const QTextDocument& documento)
{
    TestoRtf::Testo t;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
        TestoRtf::Paragrafo p;
        p.Allinea = Allineamento(b.blockFormat().alignment());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat cf = fr.charFormat();
            TestoRtf::Frammento f;
            f.Testo = fr.text();
            const QStringList famiglie = cf.fontFamilies().toStringList();
            // A fragment with no family keeps the default of Frammento, and so does one with no
            // point size below.
            if (!famiglie.isEmpty())
                f.Carattere = famiglie.first();
            if (cf.fontPointSize() > 0)
                f.Punti = cf.fontPointSize();
            // Weights above Bold also become bold, while DemiBold becomes normal.
            f.Grassetto = cf.fontWeight() >= QFont::Bold;
            f.Corsivo = cf.fontItalic();
            f.Sottolineato = cf.fontUnderline();
            f.Barrato = cf.fontStrikeOut();
            // No brush means no colour was set and gives 0. Otherwise the alpha byte is dropped:
            // opaque red 0xFFFF0000 becomes 0xFF0000.
            f.Colore = cf.foreground().style() == Qt::NoBrush ? 0 : (cf.foreground().color().rgb() & 0xFFFFFF);
            // Qt may split text on attributes that are not kept here, so "Ab" and "cd" in the same
            // kept format become one fragment "Abcd".
            if (!p.Frammenti.isEmpty() && p.Frammenti.last().StessoFormato(f))
                p.Frammenti.last().Testo += f.Testo;
            else
                p.Frammenti << f;
        }
        t << p;
    }
    return t;
}

}  // namespace TestoRiccoQt
