/*
 * Keeps one printer choice for the whole process (name, orientation, copies, draft) and turns it
 * into print jobs. The setters change a shared Stato, and NuovoLavoro reads it when a job is made,
 * so a later change leaves jobs already made as they were. The PDF entry is an ordinary name in
 * the list that takes its own path there, asking sceltaPdf for a file.
 */
#include "platform/ui/StampanteCorrente.h"

#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/Modale.h"
#include "platform/ui/StampanteQt.h"

namespace StampanteCorrente {

namespace {

struct Stato {
    QString nome;  // empty until first asked
    int orientamento = Verticale;
    int copie = 1;
    bool bozza = false;
};

Stato stato;
std::optional<QStringList> stampantiDiProva;

QString ChiediFilePdf(const QString& titolo)
{
    QFileDialog dialogo(nullptr, QStringLiteral("Salva stampa in PDF"), QDir::homePath(),
                        QStringLiteral("File PDF (*.pdf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    QString nome = titolo;
    // A slash would be read as a folder: "Registro 1/2024" is proposed as "Registro 1-2024.pdf".
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A caption ending with a dot ("Stampa registri I.V.A.") keeps one dot before "pdf".
    while (nome.endsWith(QLatin1Char('.')) || nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    dialogo.selectFile(nome.isEmpty() ? QStringLiteral("Stampa.pdf") : nome + QStringLiteral(".pdf"));
    if (Modale::Mostra(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

SceltaFilePdf sceltaPdf = ChiediFilePdf;

QStringList Installate()
{
    return stampantiDiProva ? *stampantiDiProva : QPrinterInfo::availablePrinterNames();
}

}  // namespace

QString NomePdf() { return QStringLiteral("File PDF"); }

QStringList Elenco() { return Installate() << NomePdf(); }

void ImpostaStampantiDiProva(const std::optional<QStringList>& nomi)
{
    stampantiDiProva = nomi;
    // Forgets the chosen name, so that the next Nome() picks from the new list.
    stato.nome.clear();
}

QString Nome()
{
    if (stato.nome.isEmpty()) {
        const QStringList installate = Installate();
        // With a test list the system's default is not consulted: {"A", "B"} gives "A" on any
        // machine, an empty list gives the PDF file.
        const QString predefinita = stampantiDiProva ? QString() : QPrinterInfo::defaultPrinterName();
        if (!predefinita.isEmpty() && installate.contains(predefinita))
            stato.nome = predefinita;
        else
            stato.nome = installate.isEmpty() ? NomePdf() : installate.constFirst();
    }
    return stato.nome;
}

// An empty name makes Nome() choose again; other names are not checked against Elenco().
void ImpostaNome(const QString& nome) { stato.nome = nome; }
int Orientamento() { return stato.orientamento; }
void ImpostaOrientamento(int orientamento) { stato.orientamento = orientamento == Orizzontale ? Orizzontale : Verticale; }
int Copie() { return stato.copie; }
void ImpostaCopie(int copie) { stato.copie = qMax(1, copie); }
bool Bozza() { return stato.bozza; }
void ImpostaBozza(bool bozza) { stato.bozza = bozza; }
// The test list and sceltaPdf lie outside Stato and stay as they are.
void Ripristina() { stato = Stato(); }

SceltaFilePdf ImpostaSceltaFilePdf(SceltaFilePdf scelta)
{
    SceltaFilePdf prima = sceltaPdf;
    // An empty function brings the save dialog back, so sceltaPdf can be called without a check.
    sceltaPdf = scelta ? std::move(scelta) : SceltaFilePdf(ChiediFilePdf);
    return prima;
}

std::unique_ptr<Stampante> NuovoLavoro(const QString& titolo)
{
    // A draft is rendered at the screen's resolution: CUPS offers no quality setting through
    // Qt, but the job gets lighter.
    auto printer = std::make_unique<QPrinter>(stato.bozza ? QPrinter::ScreenResolution : QPrinter::HighResolution);
    if (Nome() == NomePdf()) {
        const QString file = sceltaPdf(titolo);
        if (file.isEmpty())
            return nullptr;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        // A4 less 5 mm a side leaves 200 x 287 mm to draw on, upright.
        printer->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    } else {
        printer->setPrinterName(Nome());
    }
    printer->setDocName(titolo);
    printer->setPageOrientation(stato.orientamento == Orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setCopyCount(stato.copie);
    return std::make_unique<StampanteQt>(std::move(printer));
}

}  // namespace StampanteCorrente
