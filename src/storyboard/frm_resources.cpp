/*
 * Paints the pictures of the main window's buttons and scroll bars when the form is constructed,
 * and reads the element layout table when it loads. The reader works on the spreadsheet control by
 * reference, so each load first changes the control's contents and then notifies the reader. A
 * failed load leaves an empty table and a stored error code.
 */
#include "storyboard/frm_resources.h"

#include "app/globals.h"
#include "controls/scroll_bar_art.h"
#include "platform/dos.h"
#include "storyboard/main_window_art.h"

#include <QCoreApplication>

// The reader's initializer dereferences ssElementsLayout, so that member must stay declared before
// m_reader: declaration order, not this list, decides which is set first.
frmResources::frmResources()
    : Form(QString::fromLatin1(kName)), ssElementsLayout(new platform::Spreadsheet(this)),
      m_reader(std::make_unique<ElementLayout>(*ssElementsLayout))
{
    PaintFaces();
    imgVideoPlay = art::VideoButtonFace(true);
    imgVideoPause = art::VideoButtonFace(false);
    using art::ArrowDirection;
    imgUpArrowUp = art::ScrollArrow(ArrowDirection::Up, false);
    imgUpArrowDown = art::ScrollArrow(ArrowDirection::Up, true);
    imgDownArrowUp = art::ScrollArrow(ArrowDirection::Down, false);
    imgDownArrowDown = art::ScrollArrow(ArrowDirection::Down, true);
    imgLeftArrowUp = art::ScrollArrow(ArrowDirection::Left, false);
    imgLeftArrowDown = art::ScrollArrow(ArrowDirection::Left, true);
    imgRightArrowUp = art::ScrollArrow(ArrowDirection::Right, false);
    imgRightArrowDown = art::ScrollArrow(ArrowDirection::Right, true);
    imgVertTrack = art::ScrollTrack(Qt::Vertical);
    imgHorzTrack = art::ScrollTrack(Qt::Horizontal);
    imgThumb = art::ScrollThumb();
}

frmResources::~frmResources() = default;

void frmResources::PaintFaces()
{
    using art::FaceLook;
    // The words are the main window's, whose buttons the faces are.
    const auto word = [](const char* caption) {
        // The context must match the one the captions are translated under; without a translation,
        // Qt returns the English caption itself.
        return QCoreApplication::translate("frmMain", caption);
    };
    const auto faces = [](const QString& c, QSize size, QPixmap& up, QPixmap& focus,
                          QPixmap& down) {
        up = art::CommandFace(c, FaceLook::Up, size);
        focus = art::CommandFace(c, FaceLook::Focus, size);
        down = art::CommandFace(c, FaceLook::Down, size);
    };
    const QSize command(87, 45);
    faces(word("Contents"), command, imgTOCUp, imgTOCFocus, imgTOCDown);
    faces(word("Glossary"), command, imgGlossaryUp, imgGlossaryFocus, imgGlossaryDown);
    faces(word("Options"), command, imgOptionsUp, imgOptionsFocus, imgOptionsDown);
    faces(word("Search"), command, imgSearchUp, imgSearchFocus, imgSearchDown);
    faces(word("Exit"), QSize(66, 33), imgExitUp, imgExitFocus, imgExitDown);
    faces(word("Print"), QSize(86, 45), imgBinderUp, imgBinderFocus, imgBinderDown);
    imgBinderDisabled = art::CommandFace(word("Print"), FaceLook::Disabled, QSize(86, 45));
}

void frmResources::Form_Load()
{
    // The result is dropped here because layoutError() still reports it afterwards.
    LoadLayoutTable();
}

int frmResources::LoadLayoutTable()
{
    const QString path = platform::dos::hostPath(app::strHomePath + QLatin1String(kLayoutFile));
    m_layoutError =
        path.isEmpty() ? platform::Spreadsheet::kFileError : ssElementsLayout->read(path);
    // A reload may fail after an earlier success; the fresh workbook keeps old rows from outliving
    // the error.
    if (m_layoutError != 0)
        ssElementsLayout->setWorkbook(std::make_unique<sheet::Workbook>());
    // Needed after a failure too, since the table under the reader has been replaced either way.
    m_reader->tableChanged();
    return m_layoutError;
}
