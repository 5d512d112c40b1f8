// The imports that rebuild the desk's records from the stored files, the check for missing files, the lookup of a
// taxpayer and the settings, each reached by the desk's own buttons and menus and judged by what it leaves behind.
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "sandbox/authority/signatures.h"
#include "sandbox/authority/xml.h"
#include "sandbox/certificates.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/desk_steps.h"
#include "sandbox/host/judges.h"
#include "sandbox/host/walkthrough.h"
#include "sandbox/registry/registry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace emissor::sandbox {
namespace {

namespace fs = std::filesystem;

// Gives null while no dialog of that name is open. The waiting conditions use it both ways: a step
// that chooses a file waits until the pointer is there, and a step that judges an import waits
// until it is gone.
QFileDialog* FileDialog(const QString& name) {
    return User::Find<QFileDialog>(name);
}

// Reads the first column of the first row and gives an empty string when the query finds nothing.
// Some steps use that emptiness as the sign that a row is absent, as the wait for the manifest's
// row does, so such a query must select a column that is filled in a row that exists.
std::string One(const World& world, const std::string& sql) {
    const auto rows = SelectFrom(world.DatabaseLocation(), sql);
    return rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
}

// Keeps the order in which the query gives the rows. The callers depend on it: the notes are asked
// for by NUMERO, and the check for missing files takes the last key as the note with the highest
// number.
std::vector<std::string> Column(const World& world, const std::string& sql) {
    std::vector<std::string> values;
    for (const auto row : SelectFrom(world.DatabaseLocation(), sql))
        values.push_back(row.AsString(0));
    return values;
}

/// The whole row, column by column, as another connection reads it.
std::string WholeRow(const World& world, const std::string& sql) {
    // Writes a line "NAME=value" for each field, and the rows follow one another without a
    // separator. An empty result gives an empty string. The form is relied on elsewhere: the
    // settings' check edits "DANFE_PAGINA=Retrato\n" inside this text to build what it expects,
    // and the bare answer's check looks for "STATUS=AUTORIZADA\n".
    const auto rows = SelectFrom(world.DatabaseLocation(), sql);
    std::string whole;
    for (const auto row : rows)
        for (int field = 0; field < static_cast<int>(rows.Fields().size()); ++field)
            whole += rows.Fields()[field].name + "=" + row.AsString(field) + "\n";
    return whole;
}

/// The first file under the folder whose name ends so.
std::string FileEndingIn(const std::string& folder, const std::string& ending) {
    // The walk goes through the subfolders in no promised order, so the ending should fit one file
    // alone; callers pass a whole key with its suffix. Finding none throws, which makes a missing
    // file an error with its own message instead of an empty path typed into a dialog.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().ends_with(ending))
            return entry.path().string();
    throw std::runtime_error("No stored file under " + folder + " ends in " + ending);
}

/// The note as another issuing program may have written it: the same signed text, though not the same bytes. An XML
/// declaration, line breaks between the outer elements, empty elements written open and closed, and every letter
/// outside ASCII as a character reference all fall away in the canonical form that the signature covers.
std::string AsOtherProgramWrites(const std::string& note) {
    QString text = QString::fromStdString(note);
    // The old declaration goes first, with the blanks after it, because a new one is put in front
    // at the end and XML allows a single declaration, at the very start of the text.
    text.replace(QRegularExpression("^<\\?xml[^>]*\\?>\\s*"), "");
    // Touches only empty elements without attributes whose names are plain letters: <x/> becomes
    // <x></x>. Canonical XML writes both forms the same way, so the digest does not change.
    text.replace(QRegularExpression("<([A-Za-z]+)/>"), "<\\1></\\1>");
    // The line breaks go between elements outside infNFe, here and in the next three replacements.
    // A blank added inside infNFe would be part of the signed text and would break the digest.
    text.replace(QRegularExpression("(<nfeProc[^>]*>)"), "\\1\r\n  ");
    text.replace("</infNFe><Signature", "</infNFe>\r\n    <Signature");
    text.replace("</NFe><protNFe", "</NFe>\r\n  <protNFe");
    text.replace("</nfeProc>", "\r\n</nfeProc>\r\n");
    QString referenced;
    // Walks over whole code points and not UTF-16 units, so that a letter outside the basic plane
    // becomes one reference and not two halves. For example, "ã" is U+00E3, which is not below
    // 0x80, and is written "&#227;", while "a" stays as it is. The result is pure ASCII.
    for (const char32_t letter : text.toUcs4())
        referenced += letter < 0x80 ? QString(QChar(letter)) : QString("&#%1;").arg(static_cast<unsigned>(letter));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n" + referenced.toStdString();
}

/// The protocol that the older cancellation service gave the note, in the form the authority gives its protocols.
std::string OldServiceProtocol(const std::string& key) {
    // Takes the two digits at position 2 of the key and the ten at position 25. A key that begins
    // 24 2612 and holds 0000099011 from position 25 gives "224" + "26" + "0000099011", that is
    // 224260000099011. The checks call it again to know which protocol the row must show, so the
    // made file and the expectation cannot drift apart.
    return "224" + key.substr(2, 2) + key.substr(25, 10);
}

/// How the program before kept the cancellation of a note of layout 2.00 by the service that came before the events:
/// its request, in the note's environment and signed by the firm, with the authority's answer.
std::string OldServiceCancellation(const std::string& key, const std::string& note, const Identity& firm) {
    // "<tpAmb>" and "<nProt>" are seven characters long, hence the 7 that steps over the tag. The
    // environment is a single digit, while the protocol runs up to its closing tag. The note must
    // be a processed one, with the authority's protocol in it, since its nProt goes into the
    // request.
    const std::size_t environment = note.find("<tpAmb>") + 7;
    const std::string tpAmb = note.substr(environment, 1);
    const std::size_t protocol = note.find("<nProt>") + 7;
    const std::string authorisation = note.substr(protocol, note.find("</nProt>", protocol) - protocol);
    // The request is signed as a document of its own before it is placed in the wrapper. It
    // therefore declares the namespace on its own root, and its signed bytes are not touched
    // afterwards.
    const std::string request =
        SignedBy(firm, fmt::format(R"(<cancNFe versao="2.00" xmlns="{0}"><infCanc Id="ID{1}"><tpAmb>{2}</tpAmb>)"
                                   R"(<xServ>CANCELAR</xServ><chNFe>{1}</chNFe><nProt>{3}</nProt>)"
                                   R"(<xJust>PEDIDO CANCELADO PELO CLIENTE</xJust></infCanc></cancNFe>)",
                                   kNoteNamespace, key, tpAmb, authorisation));
    // The answer names the key, the environment and a protocol, and its dhRecbto is fixed. The
    // later check of the row counts on that moment: 2012-03-05T10:11:12 must come out as
    // "05/03/2012 10:11:12" in RECIBO. Change one and the other must follow.
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><procCancNFe versao="2.00" xmlns="{0}">{1})"
                       R"(<retCancNFe versao="2.00"><infCanc><tpAmb>{2}</tpAmb>)"
                       R"(<verAplic>RN_NFE_2.00</verAplic><cStat>101</cStat>)"
                       R"(<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>{3}</cUF><chNFe>{4}</chNFe>)"
                       R"(<dhRecbto>2012-03-05T10:11:12</dhRecbto><nProt>{5}</nProt></infCanc></retCancNFe>)"
                       R"(</procCancNFe>)",
                       kNoteNamespace, request, tpAmb, key.substr(0, 2), key, OldServiceProtocol(key));
}

/// Whether the file holds a signed note, which the desk must be able to read.
bool HoldsNote(const std::string& file) {
    // A search in the text and not a parse, so a damaged file that still holds the opening tag
    // counts as a note. A file that does not exist counts as none. The second rebuild uses this to
    // decide which error boxes it may dismiss: one about a file without a note is closed, one
    // about a note fails the step.
    return platform::FileExists(file) && platform::ReadFile(file).find("<infNFe") != std::string::npos;
}

void VerifyNote(const World& world, const std::string& file) {
    // xmlsec1 has no schema here to tell it which attribute is an identifier, so it is told that
    // Id on infNFe is one; without that the signature's reference to "#NFe..." finds nothing. The
    // root of the sandbox is the single anchor given, so the check covers the certificate's chain
    // as well as the digest.
    const auto result = platform::RunProgram(
        {"xmlsec1", "--verify", "--id-attr:Id", "infNFe", "--trusted-pem", world.RootFile(), file});
    if (result.exitStatus != 0)
        throw std::runtime_error("xmlsec1 refuses " + file + ": " +
                                 (result.errors.empty() ? result.output : result.errors));
}

/// The button of that name in the window of that name, where another window may have one of the same name.
QAbstractButton& ButtonOf(const QString& window, const QString& button) {
    // Searches below the named window only. BtFechar, for one, exists in the taxpayer lookup and
    // in the settings, and a search by the button's name alone could press the wrong one. Throws
    // EMissingWidget when the window has no such button.
    if (auto* found = User::Need(window).findChild<QAbstractButton*>(button))
        return *found;
    throw EMissingWidget(window.toStdString() + " has no " + button.toStdString());
}

/// A certificate's serial number as it is compared: upper case, without blanks or colons.
QString SerialText(const std::string& serial) {
    // Turns "0a:1b 2c" into "0A1B2C". The database, the list of certificates and the desk's
    // message may each write a serial number in their own way, so both sides of every comparison
    // of serial numbers go through here.
    return QString::fromStdString(serial).remove(QRegularExpression("[\\s:]")).toUpper();
}

// Rows of the firm's notes with no stored file, by key and day.
const std::pair<std::string, const char*> kRowsWithoutFile[] = {
    {"24261248273156000172550010000099011000099010", "CURRENT_DATE"},
    {"24261248273156000172550010000099021000099020", "CURRENT_DATE - 1"},
};

/// What an edit of the lookup shows: a line, or the lines of a box.
QString ShownText(const char* name) {
    // Tries the box first because most edits are lines and only the last lookup may be a missing
    // one: Find gives null for another kind of widget, while Need demands that the line edit is
    // there.
    if (const auto* box = User::Find<QPlainTextEdit>(name))
        return box->toPlainText();
    return User::Need<QLineEdit>(name).text();
}

// The lookup's edits and the registry's fields that they show.
constexpr std::pair<const char*, const char*> kTaxpayerEdits[] = {
    {"ETipo", "EmpresaTipo"},
    {"ERazaoSocial", "RazaoSocial"},
    {"EAbertura", "Abertura"},
    {"EFantasia", "Fantasia"},
    {"EEndereco", "Endereco"},
    {"ENumero", "Numero"},
    {"EComplemento", "Complemento"},
    {"EBairro", "Bairro"},
    {"ECidade", "Cidade"},
    {"EUF", "UF"},
    {"ECEP", "CEP"},
    {"ESituacao", "Situacao"},
    {"ECNAE1", "CNAE1"},
    {"ECNAE2", "CNAE2"},
};

/// The firm's stored note signed anew by the firm under another note's key: its Id names the other note, and its
/// fields are its own. Alone, without the authority's answer, as another program may keep a note.
std::string SignedUnderAnotherKey(const std::string& stored, const std::string& otherKey, const Identity& firm) {
    // Cuts out the NFe element alone, from its opening tag to its closing one, which leaves the
    // nfeProc wrapper and the protocol behind.
    const std::size_t from = stored.find("<NFe ");
    std::string note = stored.substr(from, stored.find("</NFe>", from) + std::strlen("</NFe>") - from);
    // The old signature is erased before the note is signed again; otherwise the new text would
    // carry two. The Id is changed between the two, so the new signature covers the other key and
    // holds mathematically.
    const std::size_t signature = note.find("<Signature");
    note.erase(signature, note.find("</Signature>", signature) + std::strlen("</Signature>") - signature);
    // Steps past ` Id="NFe` to the first digit and overwrites exactly 44 characters, the length of
    // a key. The fields inside infNFe keep their values, so the Id now disagrees with them, which
    // is the one thing wrong with this file.
    const std::size_t id = note.find(R"( Id="NFe)") + std::strlen(R"( Id="NFe)");
    note.replace(id, 44, otherKey);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + SignedBy(firm, note);
}

/// How the desk names the first field of a note whose own key is `own` that the other key does not hold, as the
/// authority's rejection of a key that is not its note's names it.
std::string FirstFieldOutsideKey(const std::string& own, const std::string& other, const std::string& note) {
    // The table gives where each field starts in the 44 digits, in rising order, which the loop
    // below depends on. The emission date has another name in layout 2.00, so the expected message
    // depends on the note's layout.
    const bool layout200 = note.find(R"(<infNFe versao="2.00")") != std::string::npos;
    const std::pair<std::size_t, const char*> places[] = {{0, "cUF"},     {2, layout200 ? "dEmi" : "dhEmi"},
                                                          {6, "CNPJ"},    {20, "mod"},
                                                          {22, "serie"},  {25, "nNF"},
                                                          {34, "tpEmis"}, {35, "cNF"},
                                                          {43, "cDV"}};
    // Finds the first digit that differs; the field is then the last one that starts at or before
    // it. If two keys agree up to digit 32 and differ at digit 33, the starts 0, 2, 6, 20, 22 and
    // 25 pass the test and 34 does not, so the field is nNF. Two equal keys run to the end and
    // give cDV.
    std::size_t differs = 0;
    while (differs < own.size() && own[differs] == other[differs])
        ++differs;
    const char* field = "cDV";
    for (const auto& [at, name] : places)
        if (at <= differs)
            field = name;
    return fmt::format("não é a dos campos do documento: o campo {} dá", field);
}

/// A file of the folder import that is no note of the firm as the authority knows it, and the row of its note.
struct RefusedFile {
    std::string name;
    // The key whose row the file could touch if the desk took it. It is not always the key of the
    // note that the file was made from: the note signed under another key is listed with that
    // other key.
    std::string note;
    // A part of the desk's message that must appear in it, not the whole message.
    std::string reason;
    // The row as WholeRow gives it before the import, compared again afterwards to show that the
    // refusal left it alone.
    std::string row;
};

} // namespace

// Nothing is imported while this runs: it appends steps, which act later and one after another.
// What the steps share is held by shared pointers captured by value, since the locals are long
// gone by then. The order matters, because an operation starts from the rows and files that the
// one before it left, and the number of listed notes has to be right before the first rebuild.
void Walkthrough::PlanImports() {
    const char* emitter = kNormalEmitter.legalName;
    const std::string notesOf = fmt::format("SELECT CHAVE FROM NFE WHERE EMITENTE = '{}' ORDER BY NUMERO", emitter);
    const std::string documents = world_.Path("documents");
    // Shared by the steps of one operation: what was there before it, and whether its progress bar moved.
    auto notesBefore = std::make_shared<std::vector<std::string>>();
    auto otherFirmsNotes = std::make_shared<std::vector<std::string>>();
    auto filesBefore = std::make_shared<FileContents>();
    auto moved = std::make_shared<bool>(false);
    // Several operations refill this in turn: the cancelled note, the note taken away, then the
    // closed manifest. A step that needs a key beyond its own operation must copy it, as the
    // folder's import does into `cancelled`.
    auto key = std::make_shared<std::string>();
    auto rowBefore = std::make_shared<std::string>();

    // The desk is photographed with the bar the moment it first moves, since the import holds the desk until it ends.
    const auto watchProgress = [this, moved](const char* bar, const QString& page) {
        *moved = false;
        // The bar must exist before the work is started, so its absence is told here and not as a
        // wait that runs out of time.
        auto* progress = Desk() ? Desk()->findChild<QProgressBar*>(bar) : nullptr;
        if (!progress)
            throw EMissingWidget(std::string("The desk has no progress bar ") + bar);
        // The slot holds the handle of its own connection, which is filled as soon as connect
        // returns, so that it can drop itself at the first real movement. A reset to zero or a
        // change while the bar is hidden does not count, and the operation is photographed once.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(progress, &QProgressBar::valueChanged,
                                       [this, moved, progress, page, connection](int value) {
                                           if (value <= 0 || !progress->isVisible())
                                               return;
                                           *moved = true;
                                           user_.Photograph(*progress->window(), page);
                                           QObject::disconnect(*connection);
                                       });
    };
    // The clerk presses the close control the moment the bar first moves, while the work still holds the desk.
    const auto pressCloseOnProgress = [](const char* bar) {
        auto* progress = Desk() ? Desk()->findChild<QProgressBar*>(bar) : nullptr;
        if (!progress)
            throw EMissingWidget(std::string("The desk has no progress bar ") + bar);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(progress, &QProgressBar::valueChanged, [progress, connection](int value) {
            if (value <= 0 || !progress->isVisible())
                return;
            // The connection is dropped before the click. The click is handled while this slot
            // still runs, and if it made the bar change again, a live connection would press the
            // control a second time.
            QObject::disconnect(*connection);
            User::Click(User::Need<QAbstractButton>("BtFecharModulo"));
        });
    };
    // A clerk who picks the other firm while the rows are rebuilt: the keys reach nobody until the rebuild ends, and
    // then they are gone, so the rebuild finishes for the firm that it began with.
    const auto chooseOtherFirmOnProgress = [](const char* bar) {
        auto* progress = Desk() ? Desk()->findChild<QProgressBar*>(bar) : nullptr;
        if (!progress)
            throw EMissingWidget(std::string("The desk has no progress bar ") + bar);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(progress, &QProgressBar::valueChanged, [progress, connection](int value) {
            if (value <= 0 || !progress->isVisible())
                return;
            QObject::disconnect(*connection);
            auto* firms = &User::Need<QComboBox>("CRazao");
            // Picks a direction that leads to another firm: with two entries, index 0 gives 1 < 2
            // and the Down key, and index 1 gives 2 < 2, which is false, and the Up key. At the
            // last entry Down would change nothing and the step would prove nothing.
            QKeyEvent press(QEvent::KeyPress, firms->currentIndex() + 1 < firms->count() ? Qt::Key_Down : Qt::Key_Up,
                            Qt::NoModifier);
            // sendEvent delivers the key at once, through the application's event filters, while
            // the rebuild is still on the stack. A posted event would wait for the event loop and
            // might arrive when the rebuild was over.
            QCoreApplication::sendEvent(firms, &press);
        });
    };
    // Gives false when the desk or the bar is missing, so a wait goes on instead of passing. A
    // hidden bar is also what one sees before the work has begun, so the steps join this with a
    // second sign, such as `moved` or a row that came back.
    const auto barHidden = [](const char* bar) {
        const auto* progress = Desk() ? Desk()->findChild<QProgressBar*>(bar) : nullptr;
        return progress && !progress->isVisible();
    };

    Add(
        "turn to the issued notes for the imports", [] { return !User::OpenBox(); }, TurnToAllIssuedNotes);
    PlanListing(emitter);

    // "Todos" brings back, from the stored files, the rows that another connection emptied.
    Add(
        "empty the firm's rows of issued notes from another connection, and rebuild them from the stored files",
        [] { return true; },
        [this, emitter, documents, notesBefore, filesBefore, watchProgress, chooseOtherFirmOnProgress,
         otherFirmsNotes] {
            *notesBefore = RecordedNotes(world_, emitter);
            *filesBefore = ContentsUnder(documents);
            // The rows are noted before they are deleted, through a connection that the desk does
            // not share. The check after it makes sure that what the list shows later can have
            // come only from the stored files.
            ExecuteOn(world_.DatabaseLocation(), fmt::format("DELETE FROM NFE WHERE EMITENTE = '{}'", emitter));
            if (!RecordedNotes(world_, emitter).empty())
                throw std::runtime_error("The firm's rows of issued notes are still there.");
            // Two rows that no stored file stands behind: today's goes once every file was read, and yesterday's,
            // outside the list's days, stays.
            for (const auto& [key, day] : kRowsWithoutFile)
                ExecuteOn(
                    world_.DatabaseLocation(),
                    fmt::format("INSERT INTO NFE (NUMERO, SERIE, CHAVE, EMITENTE, DATA_EMISSAO, STATUS, TOTAL_NFE) "
                                "VALUES ({}, '1', '{}', '{}', {}, 'AUTORIZADA', 10)",
                                key.substr(25, 9), key, emitter, day));
            *otherFirmsNotes = RecordedNotes(world_, kSimplesEmitter.legalName);
            // The watchers are attached before the menu entry is picked, or the first movement
            // could be missed. Slots of one signal run in the order of their connection, so the
            // photograph is taken before the key goes to the firm's box.
            watchProgress("P1", "Importar Todos");
            chooseOtherFirmOnProgress("P1");
            PickEntry("BtArquivosXML", "Todos");
        });
    Add(
        "rebuild from the files alone, without asking the authority",
        [] { return BoxSays("Deseja consultar diretamente na Receita?"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Receita");
            User::PressBox(*User::OpenBox(), "Não");
        },
        true);
    Add(
        "see every note back with its number, key and amounts, and no stored file touched",
        [this, moved, barHidden, notesBefore] {
            // The folder also keeps the messages exchanged with the authority, and the download's among them end in
            // "-nfe.xml" too: the desk passes over those, which hold no note, without a word.
            if (QMessageBox* box = User::OpenBox())
                throw std::runtime_error("the desk says \"" + box->text().toStdString() + "\"");
            // The count tells that the list was filled again and that the two added rows are not
            // in it. If the firm had 5 notes, 5 rows are expected: today's added row must have
            // been removed, and yesterday's is not within the listed days.
            return *moved && barHidden("P1") &&
                   User::RowCount(User::Need<QAbstractItemView>("Grade2")) == static_cast<int>(notesBefore->size());
        },
        [this, emitter, documents, notesBefore, filesBefore, otherFirmsNotes] {
            const auto kept = [this](const std::string& key) {
                return One(world_, "SELECT COUNT(*) FROM NFE WHERE CHAVE = '" + key + "'") == "1";
            };
            if (kept(kRowsWithoutFile[0].first))
                throw std::runtime_error("Today's row without a stored file is still there.");
            if (!kept(kRowsWithoutFile[1].first))
                throw std::runtime_error("The rebuild of today removed yesterday's row.");
            // Yesterday's row has shown what it was for and is taken out by hand. It must go
            // before the comparison that follows, which would count it as a difference from the
            // rows noted at the start.
            ExecuteOn(world_.DatabaseLocation(), "DELETE FROM NFE WHERE CHAVE = '" + kRowsWithoutFile[1].first + "'");
            Require(Differences(*notesBefore, RecordedNotes(world_, emitter)),
                    "The rebuilt rows differ from those emptied:");
            // The key press sent in the middle of the rebuild must have had no effect, not even a
            // late one, so the box is read after the work has ended.
            if (!User::Need<QComboBox>("CRazao").currentText().contains(QString::fromUtf8(emitter)))
                throw std::runtime_error("The firm chosen while the rows were rebuilt took the desk.");
            Require(Differences(*otherFirmsNotes, RecordedNotes(world_, kSimplesEmitter.legalName)),
                    "The other firm's rows changed while the firm's were rebuilt:");
            // Compared by content against the snapshot taken before the rows were emptied: a
            // rebuild reads the stored files and must leave them byte for byte.
            Require(ChangedFiles(*filesBefore, ContentsUnder(documents)), "The rebuild changed stored files:");
        },
        true);

    // One chosen file, confirmed at the authority, which knows that the note was cancelled since.
    Add(
        "import the cancelled note's file, confirmed at the authority", [] { return !User::OpenBox(); },
        [this, notesOf, key, rowBefore, watchProgress] {
            // Asks the authority's own record and not the desk's row which notes are cancelled.
            // The loop does not stop at the first, so the key ends as the cancelled note with the
            // highest number.
            key->clear();
            for (const std::string& listed : Column(world_, notesOf))
                if (const auto document = world_.TheAuthority().Document(listed);
                    document && document->state == DocumentRecord::Cancelled)
                    *key = listed;
            if (key->empty())
                throw std::runtime_error("The firm has no cancelled note to import.");
            *rowBefore = WholeRow(world_, "SELECT NUMERO, CHAVE, TOTAL_NFE FROM NFE WHERE CHAVE = '" + *key + "'");
            watchProgress("P2", "Importar Arquivo XML");
            PickEntry("BtArquivosXML", "Arquivo XML");
        });
    // The path is given as a function because it is worked out when the dialog is open. The key is
    // still empty while the plan is made, and is filled by the step before.
    PlanChoice("the note's stored file", "OpenDialog1", "Arquivo XML",
               [documents, key] { return documents + "/" + *key + "-nfe.xml"; });
    Add(
        "have the authority confirm the note", [] { return BoxSays("Deseja consultar diretamente na Receita?"); },
        [] { User::PressBox(*User::OpenBox(), "Sim"); }, true);
    Add(
        "see the note's row rebuilt as the authority holds it, cancelled",
        [this, key, barHidden] {
            // The dialog is gone and the bar hidden for a moment before the import starts too, so
            // these alone could pass early. The word "Receita" in the row's MENSAGEM is the sign
            // that the authority's answer was recorded.
            return !User::OpenBox() && !FileDialog("OpenDialog1") && barHidden("P2") &&
                   One(world_, "SELECT MENSAGEM FROM NFE WHERE CHAVE = '" + *key + "'").find("Receita") !=
                       std::string::npos;
        },
        [this, key, rowBefore] {
            const std::string status = One(world_, "SELECT STATUS FROM NFE WHERE CHAVE = '" + *key + "'");
            if (status != "CANCELADA")
                throw std::runtime_error("The confirmed row of the cancelled note " + *key + " says " + status);
            // Only the number, key and total are compared with the row noted before, since the
            // status and the message are expected to be rewritten by the confirmation.
            if (WholeRow(world_, "SELECT NUMERO, CHAVE, TOTAL_NFE FROM NFE WHERE CHAVE = '" + *key + "'") != *rowBefore)
                throw std::runtime_error("The confirmed row of " + *key + " lost its number or its amount.");
        });

    // A folder of the firm's notes as another program wrote them, the cancelled one among them, with files that are not
    // the firm's notes as the authority knows them: each of those is named with its reason, and its row stays.
    const std::string folder = world_.Path("drive_c/Notas de outro sistema");
    // As recording the cancellation left it: the registered event's protocol and moment.
    const auto requireCancelled = [this, documents](const std::string& note, const std::string& when) {
        const std::string event = platform::ReadFile(documents + "/110111" + note + "01-procEventoNFe.xml");
        // The values are read from the answer's half of the file. The request before it holds an
        // nProt of its own, the protocol of the authorisation that is being cancelled, and a
        // search from the start of the file would find that one.
        const std::string answer = event.substr(event.find("<retEvento"));
        const auto valueOf = [&answer](const std::string& tag) {
            // The added 2 stands for the two angle brackets: for "nProt" the value starts 5 + 2 =
            // 7 characters after the tag begins.
            const std::size_t from = answer.find("<" + tag + ">") + tag.size() + 2;
            return answer.substr(from, answer.find("</" + tag + ">") - from);
        };
        // Cut by position from the ISO form into the desk's form: "2012-03-05T10:11:12-03:00"
        // gives "05/03/2012 10:11:12". Characters past the seconds, such as the zone, are dropped
        // without converting the time.
        const std::string registered = valueOf("dhRegEvento");
        const std::string expected =
            fmt::format("CANCELADA {} {}/{}/{} {}", valueOf("nProt"), registered.substr(8, 2), registered.substr(5, 2),
                        registered.substr(0, 4), registered.substr(11, 8));
        const std::string row =
            One(world_, "SELECT STATUS || ' ' || PROTOCOLO || ' ' || RECIBO FROM NFE WHERE CHAVE = '" + note + "'");
        if (row != expected)
            throw std::runtime_error("The cancelled note " + note + " " + when + " says \"" + row + "\", not \"" +
                                     expected + "\"");
    };
    // Copied from `key` so that the later check after the second rebuild still speaks of the same
    // note. The two texts beside it are the bytes that the save folder must hold in the end.
    auto cancelled = std::make_shared<std::string>();
    auto cancellationEvent = std::make_shared<std::string>();
    auto oldCancelled = std::make_shared<std::string>();
    auto oldCancellation = std::make_shared<std::string>();
    // Each cancellation stored in the save folder as it came, and the note's row as recording it leaves the row.
    const auto requireBothCancelled = [this, documents, cancelled, cancellationEvent, oldCancelled, oldCancellation,
                                       requireCancelled](const std::string& when) {
        requireCancelled(*cancelled, when);
        if (platform::ReadFile(documents + "/110111" + *cancelled + "01-procEventoNFe.xml") != *cancellationEvent)
            throw std::runtime_error("The save folder does not keep the cancellation of " + *cancelled + " " + when);
        // The folder gives this file under the ending "-can.xml", and the desk must store it as
        // "-procCancNFe.xml" with its bytes unchanged. The existence is tested first so that a
        // missing file is told with this message.
        if (!platform::FileExists(documents + "/" + *oldCancelled + "-procCancNFe.xml") ||
            platform::ReadFile(documents + "/" + *oldCancelled + "-procCancNFe.xml") != *oldCancellation)
            throw std::runtime_error("The save folder does not keep the older service's cancellation of " +
                                     *oldCancelled + " " + when);
        // The protocol comes from the same function that wrote the file, and the date from its
        // fixed dhRecbto, so this is the row that the older service's answer alone can produce.
        const std::string expected = "CANCELADA " + OldServiceProtocol(*oldCancelled) + " 05/03/2012 10:11:12";
        const std::string row =
            One(world_,
                "SELECT STATUS || ' ' || PROTOCOLO || ' ' || RECIBO FROM NFE WHERE CHAVE = '" + *oldCancelled + "'");
        if (row != expected)
            throw std::runtime_error("The note " + *oldCancelled + " cancelled by the older service " + when +
                                     " says \"" + row + "\", not \"" + expected + "\"");
    };
    auto good = std::make_shared<std::vector<std::string>>();
    auto refused = std::make_shared<std::vector<RefusedFile>>();
    // Filled over several turns by the waiting condition below, one text for each box that the
    // desk shows.
    auto told = std::make_shared<std::vector<std::string>>();
    Add(
        "import a folder of notes that another program wrote, with the cancelled one and files that are not the "
        "firm's notes",
        [] { return !User::OpenBox(); },
        [this, emitter, folder, documents, notesOf, notesBefore, filesBefore, key, cancelled, cancellationEvent,
         oldCancelled, oldCancellation, good, refused, told, watchProgress] {
            *cancelled = *key;
            std::vector<std::string> others;
            for (const std::string& listed : Column(world_, notesOf))
                if (listed != *cancelled)
                    others.push_back(listed);
            // The step uses others[0] to others[3]: the first two go into the folder as good
            // notes, the other two lend their texts and keys to the refused files. With the
            // cancelled note that makes five.
            if (others.size() < 4)
                throw std::runtime_error("The firm has fewer than five notes for the folder.");
            // Clears what an earlier run may have left, since the import reads the whole folder
            // and a stale file would be named or recorded as well.
            fs::remove_all(folder);
            platform::CreateFolders(folder);
            const auto stored = [documents](const std::string& of) {
                return platform::ReadFile(documents + "/" + of + "-nfe.xml");
            };
            *good = {*cancelled, others[0], others[1]};
            for (const std::string& note : *good) {
                const std::string file = folder + "/" + note + "-nfe.xml";
                std::string bytes = AsOtherProgramWrites(stored(note));
                // One declares the note's namespace again on its number and its total, which canonical XML drops: the
                // signature holds, and the row must carry the signed values.
                if (note == others[1])
                    for (const char* field : {"nNF", "vNF"})
                        bytes = platform::ReplaceAll(bytes, fmt::format("<{}>", field),
                                                     fmt::format(R"(<{} xmlns="{}">)", field, kNoteNamespace));
                platform::WriteFileWhole(file, bytes);
                // The rewritten file is proved by an independent program before the desk sees it.
                // If the desk then refuses it, the fault lies in the reading and not in the way
                // that the file was rewritten.
                VerifyNote(world_, file);
            }
            // The cancelled note's registered cancellation lies beside it, and only there: the import stores it.
            const std::string event = documents + "/110111" + *cancelled + "01-procEventoNFe.xml";
            *cancellationEvent = platform::ReadFile(event);
            // The event is read and copied to the folder before it is removed from the save
            // folder, since after that the copy and the text in memory are all that is left of it.
            // The snapshot of the files is taken later, so the removal does not appear as a change
            // made by the import.
            platform::WriteFileWhole(folder + "/cancelamento-" + *cancelled + ".xml", *cancellationEvent);
            fs::remove(event);
            // A note of the older layout, which the program before cancelled by the older service.
            *oldCancelled =
                stored(others[1]).find(R"(<infNFe versao="2.00")") != std::string::npos ? others[1] : others[0];
            // The older service's cancellation is tried on a note of layout 2.00. Either of the
            // two good notes may be the one, depending on the day's orders, so both are considered
            // and the chosen one is checked again here.
            const std::string oldNote = stored(*oldCancelled);
            if (oldNote.find(R"(<infNFe versao="2.00")") == std::string::npos)
                throw std::runtime_error("The folder has no note of layout 2.00 to cancel by the older service.");
            *oldCancellation = OldServiceCancellation(*oldCancelled, oldNote, world_.FirmIdentity(kNormalEmitter.cnpj));
            platform::WriteFileWhole(folder + "/" + *oldCancelled + "-can.xml", *oldCancellation);

            refused->clear();
            told->clear();
            const auto refuse = [&](const std::string& name, const std::string& note, const std::string& bytes,
                                    const std::string& reason) {
                // Writes the file and notes the row of the note at stake in one go, before the
                // rows of the good notes are deleted. The row is taken whole, so any column that a
                // refused file changes will show.
                platform::WriteFileWhole(folder + "/" + name, bytes);
                refused->push_back(
                    {name, note, reason, WholeRow(world_, "SELECT * FROM NFE WHERE CHAVE = '" + note + "'")});
            };
            // Cut short as a copy that was interrupted.
            const std::string whole = stored(others[2]);
            // The first half of the bytes keeps the note's beginning, and perhaps its key, but not
            // its closing tags, so the text is not well-formed XML. It bears the name that a real
            // note would have.
            refuse(others[2] + "-nfe.xml", others[2], whole.substr(0, whole.size() / 2), "");
            // Both replacements are written because the note may be of either layout; the one that
            // does not fit finds nothing to change.
            refuse("layout-antigo-nfe.xml", others[3],
                   platform::ReplaceAll(
                       platform::ReplaceAll(stored(others[3]), R"(<infNFe versao="2.00")", R"(<infNFe versao="1.10")"),
                       R"(<infNFe versao="3.10")", R"(<infNFe versao="1.10")"),
                   "Versão de layout não suportada: 1.10");
            // Changes a field inside infNFe after it was signed. The signature stays in place, but
            // its digest no longer fits the text.
            refuse("alterada-nfe.xml", others[2], platform::ReplaceAll(stored(others[2]), "<natOp>", "<natOp>OUTRA "),
                   "não confere");
            // Alters the protocol only, which stands outside the element that the firm signed. The
            // note's signature still holds, and what is wrong is that the authority's answer
            // speaks of another key.
            refuse("protocolo-de-outra-nfe.xml", others[3],
                   platform::ReplaceAll(stored(others[3]), "<chNFe>" + others[3] + "</chNFe>",
                                        "<chNFe>" + others[0] + "</chNFe>"),
                   "é da chave " + others[0]);
            // A second key in the protocol, of another recorded note, whose row would be deleted in its place.
            refuse("segunda-chave-nfe.xml", others[3],
                   platform::ReplaceAll(stored(others[3]), "</chNFe>", "</chNFe><chNFe>" + others[0] + "</chNFe>"),
                   "chNFe aparece mais de uma vez");
            // The other emitter's notes share the save folder.
            std::string otherFirm;
            // A stored note's name is the 44 digits of the key and the 8 characters of "-nfe.xml",
            // 52 in all, which leaves out longer names with the same ending. Digits 6 to 19 are
            // the issuer's CNPJ and tell whose note it is.
            for (const auto& [file, bytes] : ContentsUnder(documents))
                if (const std::string name = fs::path(file).filename().string();
                    name.size() == 52 && name.ends_with("-nfe.xml") && name.substr(6, 14) == kSimplesEmitter.cnpj)
                    otherFirm = name.substr(0, 44);
            if (otherFirm.empty())
                throw std::runtime_error("The save folder holds no note of the other emitter.");
            refuse("outra-firma-nfe.xml", otherFirm, stored(otherFirm), kSimplesEmitter.cnpj);
            // The firm's notes signed anew, each with the protocol that its signed element still matches: by a
            // certificate that names the firm, of an authority that bears the sandbox root's name with a key of its
            // own, and by the other firm's certificate.
            const auto resigned = [&](const std::string& note, const Identity& signer) {
                std::string text = stored(note);
                const std::size_t from = text.find("<NFe ");
                const std::size_t to = text.find("</NFe>", from) + std::strlen("</NFe>");
                std::string nfe = text.substr(from, to - from);
                const std::size_t signature = nfe.find("<Signature");
                nfe.erase(signature, nfe.find("</Signature>", signature) + std::strlen("</Signature>") - signature);
                // Only the NFe element is exchanged, and the text around it stays. The protocol is
                // thus the real one for this note, and the refusal can rest on nothing but who
                // signed.
                return text.replace(from, to - from, SignedBy(signer, nfe));
            };
            const CertificateAuthority madeUp;
            refuse("autoridade-inventada-nfe.xml", others[2],
                   resigned(others[2], madeUp.IssueFirm(kNormalEmitter.legalName, kNormalEmitter.cnpj)),
                   "não leva a uma raiz confiável");
            // The certificate here is one that the sandbox's root issued, so the chain holds. The
            // refusal has to come from comparing the signer's CNPJ with the note's emitter.
            refuse("assinada-pela-outra-firma-nfe.xml", others[3],
                   resigned(others[3], world_.FirmIdentity(kSimplesEmitter.cnpj)),
                   std::string("é do CNPJ ") + kSimplesEmitter.cnpj);
            // A note that the firm signed under another note's key would take that note's row.
            refuse("sob-outra-chave-nfe.xml", others[3],
                   SignedUnderAnotherKey(stored(others[2]), others[3], world_.FirmIdentity(kNormalEmitter.cnpj)),
                   FirstFieldOutsideKey(others[2], others[3], stored(others[2])));

            *notesBefore = RecordedNotes(world_, emitter);
            *filesBefore = ContentsUnder(documents);
            // The folder's files join the save folder's in one map, keyed by path, so that a
            // single comparison at the end covers both places. The check afterwards has to build
            // its map the same way.
            for (const auto& [file, bytes] : ContentsUnder(folder))
                (*filesBefore)[file] = bytes;
            // Only the rows of the good notes are taken away. The refused files speak of rows that
            // are still there, which is how the later check can tell a refusal from a row that was
            // deleted and written again.
            for (const std::string& note : *good)
                ExecuteOn(world_.DatabaseLocation(), "DELETE FROM NFE WHERE CHAVE = '" + note + "'");
            watchProgress("P2", "Importar Pasta");
            PickEntry("BtArquivosXML", "Pasta");
        });
    PlanChoice("the folder", "FolderDialog", "Pasta", [folder] { return folder; });
    Add(
        "read each file that is not the firm's note named with its reason",
        [this, emitter, notesBefore, told, barHidden] {
            // This condition also does work: each time it is asked with a box open, it keeps the
            // text, closes the box and answers false, so that the desk can go on to the next file.
            // It can hold only when no box is left.
            if (QMessageBox* box = User::OpenBox()) {
                if (told->empty())
                    user_.Photograph(*box, "Arquivo recusado");
                told->push_back(box->text().toStdString());
                User::PressBox(*box, "OK");
                return false;
            }
            // The three deleted rows must be back before the step is taken, so a pause between two
            // boxes is not mistaken for the end of the import.
            return !FileDialog("FolderDialog") && barHidden("P2") &&
                   RecordedNotes(world_, emitter).size() == notesBefore->size();
        },
        [folder, refused, told] {
            // One box for each refused file, neither fewer nor more. A file that was dropped in
            // silence and a good one that was refused both show here, before the reasons are
            // compared.
            if (told->size() != refused->size())
                throw std::runtime_error(
                    fmt::format("The desk named {} files, not {}.", told->size(), refused->size()));
            for (const RefusedFile& file : *refused) {
                // The desk puts the file's path last, after a carriage return. Matching the return
                // and the whole path keeps a file whose name is the tail of another's from being
                // taken for it.
                const auto named = std::ranges::find_if(*told, [&](const std::string& text) {
                    return text.starts_with("Erro:") && text.ends_with("\r" + folder + "/" + file.name);
                });
                if (named == told->end() || named->find(file.reason) == std::string::npos)
                    throw std::runtime_error("The desk did not name " + file.name + " for \"" + file.reason + "\"");
            }
        },
        true);
    Add(
        "see the good notes back and stored, the cancelled one cancelled, the refused ones' rows kept, and every file "
        "as it was",
        [] { return !User::OpenBox(); },
        [this, emitter, folder, documents, notesBefore, filesBefore, moved, good, refused, requireBothCancelled] {
            // The flag is judged here and not in the wait, so that a bar that did not move gives
            // this message and not merely a step that ran out of time.
            if (!*moved)
                throw std::runtime_error("The folder's import showed no progress.");
            Require(Differences(*notesBefore, RecordedNotes(world_, emitter)),
                    "The rows imported from the folder differ from those before:");
            for (const RefusedFile& file : *refused)
                if (WholeRow(world_, "SELECT * FROM NFE WHERE CHAVE = '" + file.note + "'") != file.row)
                    throw std::runtime_error("The refused file " + file.name + " changed the row of " + file.note);
            // The good notes lay in the save folder already, so this asks that the import left a
            // readable note there, and the comparison of files below asks that it is the same one.
            for (const std::string& note : *good)
                if (!HoldsNote(documents + "/" + note + "-nfe.xml"))
                    throw std::runtime_error("The imported note " + note + " is not in the save folder.");
            requireBothCancelled("imported from the folder");
            FileContents after = ContentsUnder(documents);
            for (const auto& [file, bytes] : ContentsUnder(folder))
                after[file] = bytes;
            Require(ChangedFiles(*filesBefore, after), "The folder's import changed files:");
        });

    // The next rebuild of the whole range keeps every one of them, and the cancelled note cancelled.
    Add(
        "rebuild the firm's rows from the stored files once more", [] { return !User::OpenBox(); },
        [this, emitter, notesBefore, watchProgress, pressCloseOnProgress] {
            *notesBefore = RecordedNotes(world_, emitter);
            // The photograph's slot is connected before the one that presses the close control,
            // and so runs first and shows the desk before its answer to the press.
            watchProgress("P1", "Importar Todos de novo");
            pressCloseOnProgress("P1");
            PickEntry("BtArquivosXML", "Todos");
        });
    Add(
        "rebuild them again from the files alone", [] { return BoxSays("Deseja consultar diretamente na Receita?"); },
        [] { User::PressBox(*User::OpenBox(), "Não"); }, true);
    Add(
        "press the close control while the rebuild runs, and see the desk stay open until it ends",
        [] {
            QMessageBox* box = User::OpenBox();
            if (!box)
                return false;
            // Asked before the test below, which fails a box whose text does not start with
            // "Erro:". The box that tells of the running operation is the one this step waits for.
            if (box->text().contains("operação em andamento"))
                return true;
            // The path is the part after the last carriage return of the message: "Erro:
            // ...\r/a/b.xml" gives "/a/b.xml". A complaint about a file without a note is closed
            // and the wait goes on, while one about a file that holds a note stops the
            // walkthrough.
            if (!box->text().startsWith("Erro:") || HoldsNote(box->text().section('\r', -1).toStdString()))
                throw std::runtime_error("the desk says \"" + box->text().toStdString() + "\"");
            User::PressBox(*box, "OK");
            return false;
        },
        [this] {
            user_.Photograph(*User::OpenBox(), "Fechar");
            // Two views must agree: the desk's window still exists, and the host still counts its
            // instance as open. A desk that told the host that it closed while its window stayed
            // would be caught by the second.
            if (!Desk() || !host_.OpenInstances().contains(host_.LastInstance()))
                throw std::runtime_error("The desk closed, or told the host so, while it rebuilt the rows.");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see every note kept, and the cancelled one still cancelled",
        [this, moved, barHidden, notesBefore] {
            // The step allows a box while it is asked although none should be there, so that this
            // line sees it and the failure quotes its text.
            if (QMessageBox* box = User::OpenBox())
                throw std::runtime_error("the desk says \"" + box->text().toStdString() + "\"");
            return *moved && barHidden("P1") &&
                   User::RowCount(User::Need<QAbstractItemView>("Grade2")) == static_cast<int>(notesBefore->size());
        },
        [this, emitter, notesBefore, requireBothCancelled] {
            Require(Differences(*notesBefore, RecordedNotes(world_, emitter)), "The second rebuild changed rows:");
            // The second rebuild starts from the save folder alone, so the cancelled rows can stay
            // so only if the folder's import stored both cancellations.
            requireBothCancelled("rebuilt again");
        },
        true);

    // One stored file taken away is named by the check, and put back.
    const std::string report = world_.Path("arquivos-faltando.txt");
    Add(
        "take one stored note away, and check the listed notes for missing files", [] { return !User::OpenBox(); },
        [this, notesOf, documents, key, report, watchProgress] {
            *key = Column(world_, notesOf).back();
            // The note is renamed and not deleted: under its new ending the desk cannot find it by
            // name, and the bytes are there to be put back.
            fs::rename(documents + "/" + *key + "-nfe.xml", documents + "/" + *key + "-nfe.xml.fora");
            // An old report would satisfy the next step's wait before the desk had written the new
            // one. Removing a file that does not exist is no error for this call.
            fs::remove(report);
            watchProgress("P1", "Verificar Arquivos");
            PickEntry("BtArquivosXML", "Verificar Arquivos");
        });
    PlanChoice("where the list of missing files goes", "SaveDialog1", "Verificar Arquivos",
               [report] { return report; });
    Add(
        "read the note that was taken away, and put it back",
        [report] { return !FileDialog("SaveDialog1") && platform::FileExists(report); },
        [this, documents, key, report, moved] {
            // The file goes back before anything is judged, so that a failed check does not leave
            // the save folder short of a note.
            fs::rename(documents + "/" + *key + "-nfe.xml.fora", documents + "/" + *key + "-nfe.xml");
            if (!*moved)
                throw std::runtime_error("The check for missing files showed no progress.");
            // The whole report is compared with one line, the number, a colon, the key and CR LF.
            // Equality therefore proves as well that no other listed note was named as missing.
            const std::string expected =
                One(world_, "SELECT NUMERO FROM NFE WHERE CHAVE = '" + *key + "'") + ":" + *key + "\r\n";
            if (const std::string listed = platform::ReadFile(report); listed != expected)
                throw std::runtime_error("The list of missing files holds \"" + listed + "\", not \"" + expected +
                                         "\"");
        });

    // The manifest's row, emptied by another connection, comes back from its stored file.
    Add(
        "empty a closed manifest's row from another connection, and import its stored file",
        [] { return !User::OpenBox(); },
        [this, key, rowBefore] {
            *key = One(world_, "SELECT FIRST 1 CHAVE FROM MDFE WHERE STATUS = 'ENCERRADO'");
            // This operation needs a manifest that an earlier part of the day closed. The test
            // keeps an empty key from going on to the DELETE and to the search for a file.
            if (key->empty())
                throw std::runtime_error("No manifest was closed.");
            *rowBefore = WholeRow(world_, "SELECT * FROM MDFE WHERE CHAVE = '" + *key + "'");
            // Deleted after the row was noted with all its columns, since the stored file must
            // bring back each one of them, the closing included.
            ExecuteOn(world_.DatabaseLocation(), "DELETE FROM MDFE WHERE CHAVE = '" + *key + "'");
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(2);
            PickEntry("BtMDFe", "Importar");
        });
    // The name of the file is found by searching the save folder with its subfolders, not put
    // together as for a note. The dialog is the same OpenDialog1 as for a note, so the kind of
    // file is chosen by its filter first.
    PlanChoice(
        "the manifest's stored file", "OpenDialog1", "Importar MDF-e",
        [documents, key] { return FileEndingIn(documents, *key + "-mdfe.xml"); }, "Arquivos MDFe");
    Add(
        "see the manifest's row back as it was",
        [this, key] {
            return !User::OpenBox() && !FileDialog("OpenDialog1") &&
                   !One(world_, "SELECT CHAVE FROM MDFE WHERE CHAVE = '" + *key + "'").empty();
        },
        [this, key, rowBefore] {
            if (const std::string row = WholeRow(world_, "SELECT * FROM MDFE WHERE CHAVE = '" + *key + "'");
                row != *rowBefore)
                throw std::runtime_error("The imported manifest's row is\n" + row + "and was\n" + *rowBefore);
        });

    // These three plans are appended after the rebuilds and run when they are done. The lookup and
    // the settings write to the customers and to the firm's row, and find the desk free of boxes
    // and dialogs.
    PlanUnprovenImports();
    PlanLookup();
    PlanSettings();
}

// Adds two steps: the first types the name as soon as the dialog is open, the second waits for the
// folder to load, types it again and accepts. `what` goes into the steps' names while planning;
// `path` is called while the steps run, once in each, so it must give the same answer twice.
void Walkthrough::PlanChoice(const std::string& what, const QString& dialog, const QString& page,
                             std::function<std::string()> path, const QString& kind) {
    Add(
        "type the name of " + what, [dialog] { return FileDialog(dialog); },
        [dialog, path, kind] {
            QFileDialog& chooser = *FileDialog(dialog);
            if (!kind.isEmpty()) {
                // Keeps the filters whose text holds `kind` and takes the first of them. The
                // filter is chosen before the name is typed, since changing it may change what the
                // dialog lists.
                const QStringList kinds = chooser.nameFilters().filter(kind);
                if (kinds.isEmpty())
                    throw EMissingWidget("The dialog " + dialog.toStdString() + " offers no " + kind.toStdString());
                chooser.selectNameFilter(kinds.front());
            }
            chooser.selectFile(QString::fromStdString(path()));
        });
    // The dialog reads its folder in the background and sorts it a moment later; it is photographed once it has
    // shown the folder for a few turns of the walkthrough.
    auto shown = std::make_shared<int>(0);
    Add(
        "choose " + what,
        [dialog, shown] {
            const QFileDialog* chooser = FileDialog(dialog);
            const auto* files = chooser ? chooser->findChild<QFileSystemModel*>() : nullptr;
            // Counts the turns in which the folder shows at least one entry. The dialog's folder
            // must therefore not be empty, or this count stays at zero and the step runs out of
            // time.
            if (files && files->rowCount(files->index(chooser->directory().absolutePath())) > 0)
                ++*shown;
            // Holds from the sixth counted turn on, which gives the dialog time to sort and draw
            // what it has loaded.
            return *shown > 5;
        },
        [this, dialog, page, path] {
            QFileDialog& chooser = *FileDialog(dialog);
            // A folder that finishes loading after the name was typed may empty the name box again.
            chooser.selectFile(QString::fromStdString(path()));
            user_.Photograph(chooser, page);
            // Accepted from the event loop, once this step has returned, so the work that the desk
            // starts on the chosen file does not run inside the step. With the dialog as context,
            // the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, &chooser, &QDialog::accept);
        });
}

void Walkthrough::PlanLookup() {
    // A company whose kind of establishment only its secondary activities tell, cleared so that the lookup must
    // record it again.
    static constexpr int order = orders::kInterstateCompany;
    // Used for both lookups in turn: the wholesaler's document first, then the retailer's, each
    // read from the order's customer when its first step runs.
    auto document = std::make_shared<std::string>();
    Add(
        "turn to the orders and look one up for its customer's registration", [] { return !User::OpenBox(); },
        [this, document] {
            *document =
                One(world_, fmt::format("SELECT C.CPF_CNPJ FROM CLIENTES C JOIN PEDIDOS_MESTRE P ON P.COD_CLIENTE = "
                                        "C.CODIGO WHERE P.PEDIDO = {}",
                                        order));
            ExecuteOn(world_.DatabaseLocation(),
                      "UPDATE CLIENTES SET TIPO_ESTABELECIMENTO = NULL WHERE CPF_CNPJ = '" + *document + "'");
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(0);
            User::Type(User::Need("EPedido"), QString::number(order));
            User::Click(User::Need<QPushButton>("BtConsultar3"));
        });
    Add(
        "ask the taxpayer registry about the order's customer",
        [] {
            // One row is not enough, since the list may still show an earlier search with one
            // result; the order's number has to match too.
            const auto& orders = User::Need<QAbstractItemView>("Grade");
            return User::RowCount(orders) == 1 && User::CellText(orders, 0, "Pedido").toInt() == order;
        },
        [] {
            User::SelectRow(User::Need<QAbstractItemView>("Grade"), 0);
            User::Click(User::Need<QAbstractButton>("BtCadastro"));
        });
    Add(
        "misread the captcha",
        [] {
            // The dialog opens before its picture has arrived. An empty pixmap means that the
            // registry has not given a captcha yet, and the last one known to it could be an older
            // one.
            const auto* image = User::Find<QLabel>("Image1");
            return image && !image->pixmap().isNull();
        },
        [this, document] {
            if (const QString shown = User::Need<QLineEdit>("ECNPJ").text(); shown.toStdString() != *document)
                throw std::runtime_error("The lookup opens with " + shown.toStdString() + ", not " + *document);
            // Changes the first character so that the text is surely wrong: "A7K" becomes "B7K",
            // and "X7K" becomes "A7K". Putting a fixed letter there would now and then give the
            // right captcha.
            std::string misread = world_.TheRegistry().LastCaptcha();
            misread.front() = misread.front() == 'A' ? 'B' : 'A';
            User::Type(User::Need("ECaptcha"), QString::fromStdString(misread));
            User::Click(ButtonOf("TFormConsultaCNPJ", "BtBuscar"));
        });
    // The captcha that the registry held last when the refusal was read. A later step compares
    // with it to know that the refresh has brought another one.
    auto refused = std::make_shared<std::string>();
    Add(
        "read the registry's refusal of the captcha",
        [] { return BoxSays("Os caracteres digitados não correspondem à imagem"); },
        [this, refused] {
            user_.Photograph(*User::OpenBox(), "Captcha errado");
            // The log is kept in Windows-1252 and the text sought is UTF-8. Without the conversion
            // the accented letters would have other bytes, and the message would not be found
            // though it is there.
            const std::string log = platform::Windows1252ToUtf8(platform::ReadFile(world_.Path("KVTError.log")));
            if (log.find("Os caracteres digitados não correspondem à imagem") == std::string::npos)
                throw std::runtime_error("The error log beside the host does not hold the registry's refusal.");
            *refused = world_.TheRegistry().LastCaptcha();
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "ask for another captcha", [] { return !User::OpenBox() && User::Find("LAtualizarCaptcha"); },
        [] { Q_EMIT User::Need<QLabel>("LAtualizarCaptcha").linkActivated("#"); });
    Add(
        "read the new captcha off its picture, and ask for the customer's data",
        [this, refused] {
            // Two signs are needed: the registry has issued another captcha, and the dialog has
            // emptied the edit. Text typed before the dialog empties it would be lost.
            return world_.TheRegistry().LastCaptcha() != *refused && User::Need<QLineEdit>("ECaptcha").text().isEmpty();
        },
        [this] {
            // The box is ticked before the query, since the values expected below have their
            // repeated blanks reduced to one.
            User::Need<QCheckBox>("RRemoverEspacosDuplos").setChecked(true);
            User::Type(User::Need("ECaptcha"), QString::fromStdString(world_.TheRegistry().LastCaptcha()));
            user_.Photograph(User::Need("TFormConsultaCNPJ"), "Captcha");
            User::Click(ButtonOf("TFormConsultaCNPJ", "BtBuscar"));
        });
    Add(
        "read the customer's data as the registry holds it, and record the kind of establishment",
        [] {
            const auto* name = User::Find<QLineEdit>("ERazaoSocial");
            return name && !name->text().isEmpty();
        },
        [this, document] {
            user_.Photograph(User::Need("TFormConsultaCNPJ"), "Consulta");
            // The expected values come straight from the sandbox's registry and not through its
            // pages, so a field that the desk reads wrongly from a page is seen. The mismatches
            // are gathered and told together, each with its edit.
            const auto held = TaxpayerFields(*document);
            if (held.empty())
                throw std::runtime_error("The sandbox's registry knows no " + *document);
            std::vector<std::string> failures;
            for (const auto& [edit, field] : kTaxpayerEdits) {
                // The blanks are reduced in a loop because one pass leaves pairs behind: "a    b"
                // with four blanks becomes two blanks after the first pass and one after the
                // second.
                QString expected = QString::fromStdString(
                    std::ranges::find(held, std::string(field), &std::pair<std::string, std::string>::first)->second);
                // The double blanks that the registry's pages are known for, removed as the box asks.
                while (expected.contains("  "))
                    expected.replace("  ", " ");
                if (const QString shown = ShownText(edit); shown != expected)
                    failures.push_back(fmt::format("{} shows \"{}\", and the registry holds \"{}\"", edit,
                                                   shown.toStdString(), expected.toStdString()));
            }
            // The secondary activities are read one a line, each whole, with nothing hidden behind a scroll.
            if (const auto& activities = User::Need<QPlainTextEdit>("ECNAE2");
                !activities.isReadOnly() || activities.verticalScrollBar()->maximum() != 0 ||
                activities.horizontalScrollBar()->maximum() != 0)
                failures.push_back("ECNAE2 hides part of the activities, or can be typed in");
            Require(failures, "The lookup's dialog does not show what the registry holds:");
            User::Click(ButtonOf("TFormConsultaCNPJ", "BtGravar"));
        });
    Add(
        "see the customer recorded as a wholesaler, as its secondary activities tell",
        [] { return !User::Find("TFormConsultaCNPJ") && !User::OpenBox(); },
        [this, document] {
            const std::string kind =
                One(world_, "SELECT TIPO_ESTABELECIMENTO FROM CLIENTES WHERE CPF_CNPJ = '" + *document + "'");
            if (kind != "ATACADISTA")
                throw std::runtime_error("The customer " + *document + " is recorded as \"" + kind + "\"");
        });

    // "Atualizar Cadastros" opens the lookup for each listed note of a company without a kind of establishment, one
    // after another, from the list as it stands: a company of two notes is asked for twice.
    static constexpr int retailer = orders::kInStateCompany;
    // Remembers which window the first lookup was. A QPointer turns null when its widget is
    // destroyed, so a second dialog that happens to be created at the same address is still told
    // apart from the first, which a plain pointer could not do.
    auto first = std::make_shared<QPointer<QWidget>>();
    Add(
        "clear a retailer's kind of establishment, and list the notes again", [] { return !User::OpenBox(); },
        [this, document] {
            *document =
                One(world_, fmt::format("SELECT C.CPF_CNPJ FROM CLIENTES C JOIN PEDIDOS_MESTRE P ON P.COD_CLIENTE = "
                                        "C.CODIGO WHERE P.PEDIDO = {}",
                                        retailer));
            ExecuteOn(world_.DatabaseLocation(),
                      "UPDATE CLIENTES SET TIPO_ESTABELECIMENTO = NULL WHERE CPF_CNPJ = '" + *document + "'");
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(1);
            User::Choose(User::Need<QComboBox>("CRazao"), kNormalEmitter.legalName);
            User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
        });
    Add(
        "update the registrations of the listed companies",
        [this, document] {
            const auto& notes = User::Need<QAbstractItemView>("Grade2");
            const QString name = QString::fromStdString(
                One(world_, "SELECT NOME_RAZAO FROM CLIENTES WHERE CPF_CNPJ = '" + *document + "'"));
            // Counts the listed notes of the retailer that show no kind of establishment. The name
            // is read from the database because the list has no column of the document among those
            // used here.
            int untyped = 0;
            for (int row = 0; row < User::RowCount(notes); ++row)
                untyped += User::CellText(notes, row, "Tipo Est.").isEmpty() &&
                           User::CellText(notes, row, "Nome/Razão Social") == name;
            // The list must be complete, with as many rows as the emitter has notes, and hold two
            // untyped rows of this company. The steps below answer two lookups and then expect
            // none, so another count would leave a dialog open or a step waiting.
            return User::RowCount(notes) == notes_[kNormalEmitter.legalName] && untyped == 2;
        },
        [] { PickEntry("BtArquivosXML", "Atualizar Cadastros"); });
    Add(
        "answer the first lookup's captcha",
        [document] {
            // The picture alone could be there for another company; the document in the dialog
            // tells that this lookup is the retailer's.
            const auto* image = User::Find<QLabel>("Image1");
            return image && !image->pixmap().isNull() &&
                   User::Need<QLineEdit>("ECNPJ").text().toStdString() == *document;
        },
        [this, first] {
            *first = &User::Need("TFormConsultaCNPJ");
            User::Type(User::Need("ECaptcha"), QString::fromStdString(world_.TheRegistry().LastCaptcha()));
            User::Click(ButtonOf("TFormConsultaCNPJ", "BtBuscar"));
        });
    Add(
        "record the retailer's kind of establishment",
        [] {
            const auto* name = User::Find<QLineEdit>("ERazaoSocial");
            return name && !name->text().isEmpty();
        },
        [this] {
            user_.Photograph(User::Need("TFormConsultaCNPJ"), "Atualizar Cadastros");
            User::Click(ButtonOf("TFormConsultaCNPJ", "BtGravar"));
        });
    Add(
        "close the second lookup of the same company, which the list still shows without a kind",
        [first] {
            QWidget* dialog = User::Find("TFormConsultaCNPJ");
            // Needs a window that is not the first one, with no name in it yet. Between the two
            // lookups there may be no dialog for a moment, or the first one closing, and neither
            // passes.
            return dialog && dialog != *first && User::Need<QLineEdit>("ERazaoSocial").text().isEmpty();
        },
        [document] {
            if (const QString shown = User::Need<QLineEdit>("ECNPJ").text(); shown.toStdString() != *document)
                throw std::runtime_error("The second lookup asks for " + shown.toStdString() + ", not " + *document);
            // Closed without a query, so the kind recorded at the end comes from the first lookup.
            User::Click(ButtonOf("TFormConsultaCNPJ", "BtFechar"));
        });
    Add(
        "see the retailer recorded as such, and no other lookup",
        [] { return !User::Find("TFormConsultaCNPJ") && !User::OpenBox(); },
        [this, document] {
            const std::string kind =
                One(world_, "SELECT TIPO_ESTABELECIMENTO FROM CLIENTES WHERE CPF_CNPJ = '" + *document + "'");
            if (kind != "VAREJISTA")
                throw std::runtime_error("The customer " + *document + " is recorded as \"" + kind + "\"");
        });
}

void Walkthrough::PlanSettings() {
    const char* emitter = kNormalEmitter.legalName;
    const std::string rowOf = fmt::format("SELECT * FROM EMITENTE_NFE WHERE RAZAO = '{}'", emitter);
    // The whole row, taken again at the start of the second half once the proxy is set, as the
    // measure for what closing and saving may change.
    auto before = std::make_shared<std::string>();
    auto serial = std::make_shared<QString>();
    Add(
        "open the firm's settings", [] { return !User::OpenBox(); },
        [this, emitter, rowOf, before, serial] {
            *before = WholeRow(world_, rowOf);
            *serial = SerialText(
                One(world_, fmt::format("SELECT CERTIFICADO_SERIE FROM EMITENTE_NFE WHERE RAZAO = '{}'", emitter)));
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(0);
            User::Choose(User::Need<QComboBox>("CRazao"), emitter);
            User::Click(User::Need<QAbstractButton>("BtNota"));
        });
    Add(
        "choose the firm's certificate", [] { return User::Find("TFormCertificados"); },
        [this, serial] {
            auto& certificates = User::Need<QTreeWidget>("ListaCertificados");
            // Searched by the serial number in column 3, the same number as in the firm's row. A
            // certificate's name would not do, since a renewed certificate bears the same one.
            QTreeWidgetItem* firm = nullptr;
            for (int at = 0; at < certificates.topLevelItemCount(); ++at)
                if (SerialText(certificates.topLevelItem(at)->text(3).toStdString()) == *serial)
                    firm = certificates.topLevelItem(at);
            if (!firm)
                throw std::runtime_error("The certificate choice does not offer the firm's certificate " +
                                         serial->toStdString());
            certificates.setCurrentItem(firm);
            user_.Photograph(User::Need("TFormCertificados"));
            User::Click(ButtonOf("TFormCertificados", "BtOk"));
        });
    Add(
        "read the chosen certificate's serial number", [] { return BoxSays("Número de Série do certificado: "); },
        [this, serial] {
            QMessageBox& box = *User::OpenBox();
            // Takes everything after the first colon, including later ones, so a number written
            // "0A:1B" is kept whole and then becomes "0A1B" in SerialText.
            if (SerialText(box.text().section(':', 1).toStdString()) != *serial)
                throw std::runtime_error("The desk tells " + box.text().toStdString() + " of the chosen certificate " +
                                         serial->toStdString());
            user_.Photograph(box, "Certificado");
            User::PressBox(box, "OK");
        },
        true);
    Add(
        "look through the settings' pages, as the firm's row fills them, and close them without saving",
        [] { return User::Find("TFormConfigNFe"); },
        [this, emitter] {
            QWidget& dialog = User::Need("TFormConfigNFe");
            const auto rows = SelectFrom(world_.DatabaseLocation(),
                                         fmt::format("SELECT * FROM EMITENTE_NFE WHERE RAZAO = '{}'", emitter));
            const auto row = rows.RowAt(0);
            std::vector<std::string> failures;
            // Compares what a control shows with one column of the row just read, and notes a
            // mismatch with both values. Mismatches do not stop the step, so one run tells of all
            // of them.
            const auto shows = [&](const char* control, const QString& shown, const std::string& column) {
                if (shown.toStdString() != row.AsString(column))
                    failures.push_back(fmt::format("{} shows \"{}\", and {} holds \"{}\"", control, shown.toStdString(),
                                                   column, row.AsString(column)));
            };
            shows("edtCaminho", dialog.findChild<QLineEdit*>("edtCaminho")->text(), "CERTIFICADO_CAMINHO");
            shows("cbUF", dialog.findChild<QComboBox*>("cbUF")->currentText(), "WEBSERVICE_UF");
            shows("cbAmbiente", dialog.findChild<QComboBox*>("cbAmbiente")->currentText(), "WEBSERVICE_AMBIENTE");
            shows("cbFormaEmissao", dialog.findChild<QComboBox*>("cbFormaEmissao")->currentText(), "FORMA_EMISSAO");
            if (dialog.findChild<QLineEdit*>("edtSenha")->echoMode() != QLineEdit::Password)
                failures.emplace_back("The certificate's password is not masked.");
            Require(failures, "The settings do not show the firm's row:");
            auto& pages = *dialog.findChild<QTabWidget*>("PageControl1");
            for (int page = 0; page < pages.count(); ++page) {
                // The page has to be turned before the photograph, and its title names the picture
                // once the '&' that marks a shortcut is taken out: "&Geral" gives "Geral".
                pages.setCurrentIndex(page);
                user_.Photograph(dialog, pages.tabText(page).remove('&'));
            }
            User::Click(ButtonOf("TFormConfigNFe", "BtFechar"));
        });
    Add(
        "see the firm's row as it was", [] { return !User::Find("TFormConfigNFe") && !User::OpenBox(); },
        [this, rowOf, before] {
            if (const std::string after = WholeRow(world_, rowOf); after != *before)
                throw std::runtime_error("Closing the settings changed the firm's row:\n" + after + "was\n" + *before);
        });

    // Saved, the settings keep the proxy that the dialog does not show, and the note counter that another desk
    // raised while the dialog was open.
    auto counter = std::make_shared<std::string>();
    // The row is noted after the proxy is written, so the comparison at the end demands the proxy
    // too. The step can be taken at once because the check before it leaves neither a box nor a
    // dialog open.
    Add(
        "give the firm a proxy from another connection, and open the settings again", [] { return true; },
        [this, emitter, rowOf, before] {
            // The values go in behind the desk's back, before the dialog reads the row. The last
            // step puts back the page and the counter but not these, so the proxy stays in the
            // firm's row.
            ExecuteOn(world_.DatabaseLocation(),
                      fmt::format("UPDATE EMITENTE_NFE SET PROXY_HOST = 'proxy.atlantico.example', PROXY_PORTA = "
                                  "'3128', PROXY_USUARIO = 'expedicao', PROXY_SENHA = 'x7-proxy' WHERE RAZAO = '{}'",
                                  emitter));
            *before = WholeRow(world_, rowOf);
            User::Click(User::Need<QAbstractButton>("BtNota"));
        });
    Add(
        "cancel the certificate choice", [] { return User::Find("TFormCertificados"); },
        [] { User::Click(ButtonOf("TFormCertificados", "BtCancelar")); });
    Add(
        "read that the certificate chosen before is kept", [] { return BoxSays("Número de Série do certificado: "); },
        [serial] {
            QMessageBox& box = *User::OpenBox();
            // Cancelling must leave the firm's certificate as it was, so the number told is
            // compared with the one read from the row at the start.
            if (SerialText(box.text().section(':', 1).toStdString()) != *serial)
                throw std::runtime_error("Cancelling the choice tells " + box.text().toStdString() + ", not " +
                                         serial->toStdString());
            User::PressBox(box, "OK");
        },
        true);
    Add(
        "turn the DANFE to landscape while another desk issues a note, and save",
        [] { return User::Find("TFormConfigNFe"); },
        [this, emitter, counter] {
            // The dialog is already open and has read the firm's row. A save that wrote back each
            // value it had read would undo this increment: with 57 read and 58 in the table, the
            // row must still say 58 after the save.
            ExecuteOn(world_.DatabaseLocation(),
                      fmt::format("UPDATE EMITENTE_NFE SET NUMERO_NFE = NUMERO_NFE + 1 WHERE RAZAO = '{}'", emitter));
            *counter = One(world_, fmt::format("SELECT NUMERO_NFE FROM EMITENTE_NFE WHERE RAZAO = '{}'", emitter));
            QWidget& dialog = User::Need("TFormConfigNFe");
            dialog.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
            User::Choose(*dialog.findChild<QComboBox*>("cbDanfe"), "Paisagem");
            User::Click(ButtonOf("TFormConfigNFe", "BtSalvar"));
        });
    Add(
        "see the landscape DANFE saved, with the proxy and the raised counter kept",
        // Through the host's web server the desk stays awake while it saves.
        [this, emitter] {
            // The closed dialog does not prove that the row is written, so the wait also reads the
            // new page from the database before the row is judged.
            return !User::Find("TFormConfigNFe") && !User::OpenBox() &&
                   One(world_, fmt::format("SELECT DANFE_PAGINA FROM EMITENTE_NFE WHERE RAZAO = '{}'", emitter)) ==
                       "Paisagem";
        },
        [this, emitter, rowOf, before, counter] {
            // Starts from the row as it was and changes just the two lines that may differ, so a
            // change in any other column fails. The line endings in the patterns keep them to
            // whole values, and the counter becomes the one read after the increment.
            QString expected = QString::fromStdString(*before);
            expected.replace("DANFE_PAGINA=Retrato\n", "DANFE_PAGINA=Paisagem\n");
            expected.replace(QRegularExpression("NUMERO_NFE=\\d+\n"),
                             QString::fromStdString("NUMERO_NFE=" + *counter + "\n"));
            if (const std::string after = WholeRow(world_, rowOf); after != expected.toStdString())
                throw std::runtime_error("The saved settings left the firm's row as\n" + after + "and not\n" +
                                         expected.toStdString());
            // As the day's notes were printed.
            ExecuteOn(world_.DatabaseLocation(),
                      fmt::format("UPDATE EMITENTE_NFE SET DANFE_PAGINA = 'Retrato', NUMERO_NFE = NUMERO_NFE - 1 "
                                  "WHERE RAZAO = '{}'",
                                  emitter));
        });
}

namespace {

/// The digit that closes a key, from the 43 before it.
char KeyCheckDigit(const std::string& digits) {
    // Weights the digits from the right with 2 to 9 and then 2 again, the modulus 11 of the fiscal
    // key. For "12" the sum is 2*2 + 1*3 = 7, and the digit is 11 - 7 = 4.
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * static_cast<int>(2 + i % 8);
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both give 0.
    return static_cast<char>('0' + (sum % 11 < 2 ? 0 : 11 - sum % 11));
}

/// The text between the first `open` and the `close` after it.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    // A missing opening text throws, so that a note without the expected field is told at once and
    // not signed with a wrong value.
    const std::size_t from = text.find(open);
    if (from == std::string::npos)
        throw std::runtime_error("No " + open + " in the text");
    const std::size_t start = from + open.size();
    return text.substr(start, text.find(close, start) - start);
}

/// A note of the firm as its own program signs one, made from a stored note under a number that the authority never
/// authorised, in an nfeProc with a protocol made up for it, whose digest is the note's own. Gives its key and text.
std::pair<std::string, std::string> NeverAuthorisedNote(const std::string& stored, int number, const Identity& firm) {
    const std::size_t begin = stored.find("<NFe ");
    std::string note = stored.substr(begin, stored.find("</NFe>", begin) + std::strlen("</NFe>") - begin);
    // The stored signature covers the old key and number, so it is removed here and the note is
    // signed again once its fields are changed.
    const std::size_t signature = note.find("<Signature");
    note.erase(signature, note.find("</Signature>", signature) + std::strlen("</Signature>") - signature);
    const std::string stale = Between(note, "Id=\"NFe", "\"");
    // Eight digits, the length of cNF in the key: the number 9950 gives 71009950.
    const std::string code = fmt::format("{:08d}", 71000000 + number);
    // Keeps the first 25 digits, up to the series, and the digit at 34, and replaces the number
    // and the code. With 9950 the middle reads 000009950, then the kept digit, then 71009950: 25 +
    // 9 + 1 + 8 = 43 digits, and the check digit makes 44.
    std::string key = stale.substr(0, 25) + fmt::format("{:09d}", number) + stale.substr(34, 1) + code;
    key += KeyCheckDigit(key);
    // The list is built whole before the first replacement, so the old values are read from the
    // unchanged note. Id, nNF, cNF and cDV have to change together: if one lagged behind, the desk
    // could refuse the note for a key that does not fit its fields, and the authority would not be
    // asked.
    for (const auto& [from, to] :
         {std::pair{"NFe" + stale, "NFe" + key},
          std::pair{"<nNF>" + Between(note, "<nNF>", "</nNF>") + "</nNF>", fmt::format("<nNF>{}</nNF>", number)},
          std::pair{"<cNF>" + Between(note, "<cNF>", "</cNF>") + "</cNF>", "<cNF>" + code + "</cNF>"},
          std::pair{"<cDV>" + Between(note, "<cDV>", "</cDV>") + "</cDV>", "<cDV>" + key.substr(43) + "</cDV>"}})
        note = platform::ReplaceAll(note, from, to);
    // Signed after the fields have their final values, and the digest is then taken from this
    // signature, so the made-up protocol agrees with the note in every way that the file itself
    // can show.
    const std::string signedNote = SignedBy(firm, note);
    const std::string version = Between(note, "<infNFe versao=\"", "\"");
    // The environment, version and moment come from the stored note. The protocol's number is put
    // together from the new key, and the status is the one of an authorised note, so what the file
    // claims can be denied by the authority alone.
    return {key, fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc versao="{0}" xmlns="{1}">{2})"
                             R"(<protNFe versao="{0}"><infProt><tpAmb>{3}</tpAmb><verAplic>RN_NFE</verAplic>)"
                             R"(<chNFe>{4}</chNFe><dhRecbto>{5}</dhRecbto><nProt>124{6}</nProt><digVal>{7}</digVal>)"
                             R"(<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>)"
                             R"(</nfeProc>)",
                             version, kNoteNamespace, signedNote, Between(note, "<tpAmb>", "</tpAmb>"), key,
                             Between(stored, "<dhRecbto>", "</dhRecbto>"), key.substr(2, 2) + key.substr(25, 10),
                             Between(signedNote, "<DigestValue>", "</DigestValue>"))};
}

/// The answer that the service before the events gives to a cancellation, made up, without the request that it answers.
std::string BareCancellationAnswer(const std::string& key) {
    // The environment is written as 2 because the note it is laid beside is chosen among those of
    // homologation. The key and protocol have the same form as in the full cancellation above, so
    // the lack of a signed request is the only difference that matters.
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><retCancNFe versao="2.00" xmlns="{0}"><infCanc>)"
                       R"(<tpAmb>2</tpAmb><verAplic>RN_NFE_2.00</verAplic><cStat>101</cStat>)"
                       R"(<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>{1}</cUF><chNFe>{2}</chNFe>)"
                       R"(<dhRecbto>2012-03-05T10:11:12</dhRecbto><nProt>{3}</nProt></infCanc></retCancNFe>)",
                       kNoteNamespace, key.substr(0, 2), key, OldServiceProtocol(key));
}

/// Notes whether the desk's progress bar of that name has moved since, while it was shown.
std::shared_ptr<bool> WatchBar(const char* bar) {
    // The flag is new for each call, so an earlier operation's movement cannot pass for this
    // one's. It has to be called before the work is started, as the bar may move at once.
    auto moved = std::make_shared<bool>(false);
    auto* progress = Desk() ? Desk()->findChild<QProgressBar*>(bar) : nullptr;
    if (!progress)
        throw EMissingWidget(std::string("The desk has no progress bar ") + bar);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(progress, &QProgressBar::valueChanged, [moved, progress, connection](int value) {
        if (value <= 0 || !progress->isVisible())
            return;
        *moved = true;
        QObject::disconnect(*connection);
    });
    return moved;
}

/// Whether the bar moved, and is hidden again: the work that it showed has ended.
bool Ended(const std::shared_ptr<bool>& moved, const char* bar) {
    // Needs both signs: before the work the bar is hidden but has not moved, and during the work
    // it has moved but is visible. A missing bar gives false and the wait goes on.
    const auto* progress = Desk() ? Desk()->findChild<QProgressBar*>(bar) : nullptr;
    return *moved && progress && !progress->isVisible();
}

/// An authorised note of the firm in homologation, whose file the save folder keeps.
std::string AuthorisedNoteOfTheFirm(const World& world, const std::string& documents) {
    for (const std::string& key :
         Column(world, fmt::format("SELECT CHAVE FROM NFE WHERE EMITENTE = '{}' AND STATUS = 'AUTORIZADA' ORDER BY "
                                   "NUMERO",
                                   kNormalEmitter.legalName))) {
        const std::string file = documents + "/" + key + "-nfe.xml";
        // A row without a file in the save folder is passed over, since the callers read that file
        // next. The lowest number that fits is taken.
        if (!platform::FileExists(file))
            continue;
        const std::string note = platform::ReadFile(file);
        // Looks inside ide alone, because the protocol in the same file has a tpAmb too and the
        // environment wanted is the one that the note itself states.
        if (Between(note, "<ide>", "</ide>").find("<tpAmb>2</tpAmb>") != std::string::npos)
            return key;
    }
    throw std::runtime_error("The firm has no authorised note of homologation.");
}

/// Each row whole, column by column, one line a row.
std::vector<std::string> EveryRow(const World& world, const std::string& sql) {
    // One string for each row, "A=1; B=2", and not one text for the table as WholeRow gives, so
    // that the comparison can name the rows that differ.
    const auto rows = SelectFrom(world.DatabaseLocation(), sql);
    std::vector<std::string> lines;
    for (const auto row : rows) {
        std::string& line = lines.emplace_back();
        for (int field = 0; field < static_cast<int>(rows.Fields().size()); ++field)
            line += (field == 0 ? "" : "; ") + rows.Fields()[field].name + "=" + row.AsString(field);
    }
    return lines;
}

/// Each file under the folder that names the key, but the query's own request and answer.
std::vector<std::string> StoredFor(const std::string& documents, const std::string& key) {
    std::vector<std::string> stored;
    // The question to the authority about the key and its answer are kept in the save folder under
    // these two names even when the note is refused. They are no sign that the note was stored, so
    // they are left out; any other name that holds the key counts.
    for (const auto& [file, bytes] : ContentsUnder(documents))
        if (const std::string name = fs::path(file).filename().string();
            name.find(key) != std::string::npos && name != key + "-ped-sit.xml" && name != key + "-sit.xml")
            stored.push_back(file);
    return stored;
}

} // namespace

void Walkthrough::PlanUnprovenImports() {
    const std::string documents = world_.Path("documents");
    // The order is fixed because two readings are compared as text, and a database promises no
    // order of its own.
    const std::string allRows = "SELECT * FROM NFE ORDER BY CHAVE, NUMERO";
    auto key = std::make_shared<std::string>();
    // Both halves put their file's path here, and the message is expected to end with it. As with
    // `key`, the second half refills it after the first one has been judged.
    auto file = std::make_shared<std::string>();
    auto rowsBefore = std::make_shared<std::string>();
    auto filesBefore = std::make_shared<FileContents>();
    // A pointer to a pointer, because WatchBar makes its flag when the step runs, while the later
    // step's condition is captured now. That condition reads the inner pointer only once the
    // import's step has set it.
    auto moved = std::make_shared<std::shared_ptr<bool>>();

    // The firm signed it, and it says that the authority authorised it: only the authority can say so.
    const std::string chosen = world_.Path("drive_c/Nunca autorizada");
    Add(
        "import a note that the firm signed and the authority never authorised, with a protocol made up for it",
        [] { return !User::OpenBox(); },
        [this, documents, allRows, chosen, key, file, rowsBefore, filesBefore] {
            const auto [made, text] = NeverAuthorisedNote(
                platform::ReadFile(documents + "/" + AuthorisedNoteOfTheFirm(world_, documents) + "-nfe.xml"), 9950,
                world_.FirmIdentity(kNormalEmitter.cnpj));
            *key = made;
            fs::remove_all(chosen);
            platform::CreateFolders(chosen);
            *file = chosen + "/" + made + "-nfe.xml";
            platform::WriteFileWhole(*file, text);
            // Shows that the note's signature holds under the sandbox's root. The desk can then
            // have no reason to refuse the file other than what the authority answers.
            VerifyNote(world_, *file);
            *rowsBefore = WholeRow(world_, allRows);
            *filesBefore = ContentsUnder(documents);
            TurnToAllIssuedNotes();
            User::Choose(User::Need<QComboBox>("CRazao"), kNormalEmitter.legalName);
            PickEntry("BtArquivosXML", "Arquivo XML");
        });
    PlanChoice("the note that the authority never authorised", "OpenDialog1", "Arquivo XML nunca autorizada",
               [file] { return *file; });
    Add(
        "have the authority confirm it", [] { return BoxSays("Deseja consultar diretamente na Receita?"); },
        [] { User::PressBox(*User::OpenBox(), "Sim"); }, true);
    Add(
        "read that the authority does not know it, with the file's name",
        [] { return User::OpenBox() && !FileDialog("OpenDialog1"); },
        [this, key, file] {
            QMessageBox& box = *User::OpenBox();
            const std::string told = box.text().toStdString();
            // The message must be an error, give the authority's code, name the key and end with
            // the file's path after a carriage return. The code and the key together tell that the
            // authority was really asked about this note and that it was not refused earlier for
            // something in the file.
            if (!told.starts_with("Erro:") || told.find("217") == std::string::npos ||
                told.find(*key) == std::string::npos || !told.ends_with("\r" + *file))
                throw std::runtime_error("The desk says \"" + told + "\", and not the authority's 217 for " + *file);
            user_.Photograph(box, "Nunca autorizada");
            User::PressBox(box, "OK");
        },
        true);
    Add(
        "see the note neither recorded nor stored, and every row as it was", [] { return !User::OpenBox(); },
        [this, documents, allRows, key, rowsBefore, filesBefore] {
            if (One(world_, "SELECT COUNT(*) FROM NFE WHERE CHAVE = '" + *key + "'") != "0")
                throw std::runtime_error("The note " + *key + " that the authority does not know was recorded.");
            // The whole table is compared and not just the absence of the new key, since an import
            // that deletes a row before writing its own could harm another note.
            if (WholeRow(world_, allRows) != *rowsBefore)
                throw std::runtime_error("The note that the authority does not know changed the rows of NFE.");
            // Looks for files that name the key, which did not exist before; the line after it
            // looks at the files that did.
            Require(StoredFor(documents, *key), "The note that the authority does not know was stored:");
            Require(ChangedFiles(*filesBefore, ContentsUnder(documents)), "The refused note changed stored files:");
        });

    // An answer alone proves nothing that the firm asked for; the clerk who needs the note cancelled asks the
    // authority.
    const std::string beside = world_.Path("drive_c/Resposta sem pedido");
    Add(
        "import a folder with a real note of the firm and a bare answer of its cancellation, made up",
        [] { return !User::OpenBox(); },
        [this, documents, beside, key, file, rowsBefore, filesBefore, moved] {
            *key = AuthorisedNoteOfTheFirm(world_, documents);
            fs::remove_all(beside);
            platform::CreateFolders(beside);
            // The note's file is an exact copy of the stored one, so importing it is allowed and
            // must change nothing. The bare answer beside it is what the desk has to refuse.
            platform::WriteFileWhole(beside + "/" + *key + "-nfe.xml",
                                     platform::ReadFile(documents + "/" + *key + "-nfe.xml"));
            *file = beside + "/" + *key + "-can.xml";
            platform::WriteFileWhole(*file, BareCancellationAnswer(*key));
            *rowsBefore = WholeRow(world_, "SELECT * FROM NFE WHERE CHAVE = '" + *key + "'");
            *filesBefore = ContentsUnder(documents);
            *moved = WatchBar("P2");
            PickEntry("BtArquivosXML", "Pasta");
        });
    PlanChoice("the folder with the bare answer", "FolderDialog", "Pasta resposta sem pedido",
               [beside] { return beside; });
    Add(
        "read that the answer does not bring the request that the firm signed",
        [] { return User::OpenBox() && !FileDialog("FolderDialog"); },
        [this, file] {
            QMessageBox& box = *User::OpenBox();
            const std::string told = box.text().toStdString();
            // The reason is asked for by its words, so a refusal for another cause, such as an
            // unreadable file, does not pass for this one.
            if (!told.starts_with("Erro:") ||
                told.find("não traz o pedido assinado pelo emitente") == std::string::npos ||
                !told.ends_with("\r" + *file))
                throw std::runtime_error("The desk says \"" + told + "\", and not that " + *file +
                                         " lacks the firm's request");
            user_.Photograph(box, "Resposta sem pedido");
            User::PressBox(box, "OK");
        },
        true);
    Add(
        "see the note still authorised, and the answer not stored",
        [moved] {
            // One refusal has been read and closed already. A second box would mean that the real
            // note was refused as well, so it fails the step with its text.
            if (QMessageBox* box = User::OpenBox())
                throw std::runtime_error("the desk says \"" + box->text().toStdString() + "\"");
            return Ended(*moved, "P2");
        },
        [this, documents, key, rowsBefore, filesBefore] {
            // The status is tested by itself besides the comparison, so the step also fails if the
            // note was not authorised to begin with.
            const std::string row = WholeRow(world_, "SELECT * FROM NFE WHERE CHAVE = '" + *key + "'");
            if (row.find("STATUS=AUTORIZADA\n") == std::string::npos || row != *rowsBefore)
                throw std::runtime_error("The note " + *key + " beside the bare answer is now\n" + row + "and was\n" +
                                         *rowsBefore);
            const FileContents after = ContentsUnder(documents);
            Require(ChangedFiles(*filesBefore, after), "The folder with the bare answer changed stored files:");
            // New files are sought separately from changed ones: a path that the snapshot lacks
            // fails the step. The real note was stored before, so its import adds no path, and the
            // answer must not add one either.
            for (const auto& [stored, bytes] : after)
                if (!filesBefore->contains(stored))
                    throw std::runtime_error("The folder with the bare answer left " + stored + " in the save folder.");
        });
}

// The cancellations are judged first, since the rebuild that follows reads them to decide which
// notes are cancelled. The rows are compared as strings from EveryRow, so a failure can tell which
// note changed.
void Walkthrough::PlanDayEndRebuild() {
    const std::string allRows = "SELECT * FROM NFE ORDER BY CHAVE, NUMERO";
    auto rowsBefore = std::make_shared<std::vector<std::string>>();
    auto moved = std::make_shared<std::shared_ptr<bool>>();
    Add(
        "judge every stored cancellation: a request that its note's emitter signed, under the sandbox's root",
        [] { return !User::OpenBox(); },
        [this] { Require(JudgeStoredCancellations(world_), "Not every stored cancellation holds:"); });
    // The snapshot holds every emitter's rows although only one firm's are rebuilt, so the
    // comparison at the end also shows that the other emitter's rows were left alone.
    Add(
        "rebuild the firm's rows from the stored files at the end of the day", [] { return !User::OpenBox(); },
        [this, allRows, rowsBefore, moved] {
            *rowsBefore = EveryRow(world_, allRows);
            TurnToAllIssuedNotes();
            User::Choose(User::Need<QComboBox>("CRazao"), kNormalEmitter.legalName);
            *moved = WatchBar("P1");
            PickEntry("BtArquivosXML", "Todos");
        });
    Add(
        "rebuild them from the files alone", [] { return BoxSays("Deseja consultar diretamente na Receita?"); },
        [] { User::PressBox(*User::OpenBox(), "Não"); }, true);
    Add(
        "see every row of NFE as it was",
        [moved] {
            // By the end of the day the save folder holds the day's cancellations, events and
            // messages besides the notes. The rebuild has to pass over or apply them without a
            // word, so any box fails the step and is quoted.
            if (QMessageBox* box = User::OpenBox())
                throw std::runtime_error("the desk says \"" + box->text().toStdString() + "\"");
            return Ended(*moved, "P1");
        },
        [this, allRows, rowsBefore] {
            Require(Differences(*rowsBefore, EveryRow(world_, allRows)),
                    "\"Todos\" at the end of the day changed rows of NFE:");
        });
}

} // namespace emissor::sandbox
