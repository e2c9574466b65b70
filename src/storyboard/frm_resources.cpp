#include "storyboard/frm_resources.h"

#include "app/globals.h"
#include "platform/dos.h"

frmResources::frmResources()
    : Form(QString::fromLatin1(kName)), ssElementsLayout(new platform::Spreadsheet(this)),
      m_reader(std::make_unique<ElementLayout>(*ssElementsLayout))
{
}

frmResources::~frmResources() = default;

void frmResources::Form_Load()
{
    LoadLayoutTable();
}

int frmResources::LoadLayoutTable()
{
    const QString path = platform::dos::hostPath(app::strHomePath + QLatin1String(kLayoutFile));
    m_layoutError =
        path.isEmpty() ? platform::Spreadsheet::kFileError : ssElementsLayout->read(path);
    if (m_layoutError != 0)
        ssElementsLayout->setWorkbook(std::make_unique<sheet::Workbook>());
    m_reader->tableChanged();
    return m_layoutError;
}
