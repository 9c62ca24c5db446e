/*
 * Builds the About window from an AboutFacts value. GetAboutFacts collects it from the running
 * application and the core library, MakeVersionLine turns it into the one line that is both shown
 * and copied, and the constructor creates the widgets and stacks them from top to bottom. The two
 * links call out through the launcher, which is held by reference and so must outlive the dialog.
 */
#include "commands/about_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "api/attribute_type_traits.h"
#include "api/core_values.h"
#include "api/version.h"
#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "startup/app.h"
#include "widgets/launcher.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

constexpr int kNamePixelSize = 15;
const QString kLinkStyle = QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>");

// The address in the link is only a placeholder "#": the label does not open it but emits
// linkActivated, which runs open. The text is escaped because the label shows it as HTML. With
// parent as the context, the connection ends when the parent is destroyed.
QLabel* MakeLink(QWidget* parent, const QString& text, const QString& hint, const QColor& color,
                 std::function<void()> open) {
  auto* label =
      new QLabel(kLinkStyle.arg(QStringLiteral("#"), color.name(), text.toHtmlEscaped()), parent);
  label->setToolTip(hint);
  label->setCursor(Qt::PointingHandCursor);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  QObject::connect(label, &QLabel::linkActivated, parent, [open] { open(); });
  return label;
}

}  // namespace

AboutFacts GetAboutFacts() {
  AboutFacts facts;
  // Without an application object the name and version stay empty and the build number keeps its
  // default of -1.
  if (theApp != nullptr) {
    facts.productName = theApp->GetFullProductName();
    facts.versionText = theApp->GetVersionText();
    facts.buildNumber = theApp->GetBuildNumber();
  }
  if (const KestrinCore::Version* version = GetCoreVersion())
    facts.coreVersionText = ToUnicodeString(version->ToString());
  facts.debugCore = IsDebugVersion();
  return facts;
}

// Missing facts are not left out: with none known, the line reads " [-1], KestrinCore " with
// nothing after the last space.
QString MakeVersionLine(const AboutFacts& facts) {
  QString line = QStringLiteral("%1 [%2], KestrinCore %3")
                     .arg(facts.versionText)
                     .arg(facts.buildNumber)
                     .arg(facts.coreVersionText);
  if (facts.debugCore) line += QStringLiteral(" (debug)");
  return line;
}

QString GetCreditsAddress() {
  return QUrl::fromLocalFile(
             GetShippedFilePath(CreditsFileName.toString(), ShippedFolder::Documents))
      .toString();
}

TAboutDialog::TAboutDialog(QWidget* owner, DesktopLauncher& launcher, const AboutFacts& facts)
    : ModalDialog(owner) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(tr("About"));
  Image = new QLabel(this);
  Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  ApplicationNameLabel = new QLabel(facts.productName, this);
  QFont nameFont = ApplicationNameLabel->font();
  nameFont.setBold(true);
  nameFont.setPixelSize(kNamePixelSize);
  ApplicationNameLabel->setFont(nameFont);

  // The link colour keeps enough contrast against the skin's background.
  const QColor linkColor =
      EnsureColorContrast(Color::FromQColor(Qt::blue), GetSkinLayoutControlColor()).ToQColor();
  WebLinkLabel = MakeLink(this, WebSiteUrl.toString(), tr("Visit Ostrane web site"), linkColor,
                          [&launcher] { OpenCompanyWebSite(launcher); });
  ApplicationVersionLabel = new QLabel(MakeVersionLine(facts), this);
  // Plain text keeps QLabel from taking a version text for markup, so what is seen is what Copy
  // puts on the clipboard.
  ApplicationVersionLabel->setTextFormat(Qt::PlainText);
  Copy1 = new QAction(tr("&Copy"), ApplicationVersionLabel);
  ApplicationVersionLabel->addAction(Copy1);
  // With this policy a right click shows the label's own actions as its menu, here just Copy.
  ApplicationVersionLabel->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(Copy1, &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(ApplicationVersionLabel->text()); });
  OpenSourceNoticeLabel = new QLabel(tr("Kestrin is made possible by some "), this);
  OpenSourceLinkLabel =
      MakeLink(this, tr("third-party open source projects"), tr("See credits"), linkColor,
               [&launcher] { OpenWithShell(GetCreditsAddress(), launcher); });
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });

  auto* notice = new QHBoxLayout;
  // The notice and the link read as one sentence; the gap between them is the space at the end of
  // the notice text, so the layout adds none.
  notice->setSpacing(0);
  notice->addWidget(OpenSourceNoticeLabel);
  notice->addWidget(OpenSourceLinkLabel);
  notice->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Image);
  layout->addWidget(ApplicationNameLabel);
  layout->addWidget(WebLinkLabel);
  layout->addWidget(ApplicationVersionLabel);
  layout->addLayout(notice);
  layout->addStretch();
  layout->addLayout(buttons);
}

}  // namespace Kestrin
