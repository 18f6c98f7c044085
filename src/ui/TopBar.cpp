#include "ui/TopBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QMenu>
#include <QPushButton>

#include "core/i18n/Catalogue.h"
#include "core/i18n/FlagImage.h"
#include "ui/ElidedLabel.h"
#include "ui/JobProgressBar.h"

namespace veltaro::ui {

namespace {

// The flag at 1, 2 and 3 device pixels per point, each pixel a square block, so
// that HiDPI screens show sharp stripes instead of a smoothed-up 24 x 16 picture.
QIcon pixel_exact_icon(const QImage& image) {
    QIcon icon;
    for (int factor = 1; factor <= 3; ++factor) {
        // Fast scaling copies pixels without blending: at factor 2 a 24 x 16 flag becomes 48 x 32.
        QImage scaled = image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // With ratio 2 those 48 x 32 pixels still measure 24 x 16 points.
        scaled.setDevicePixelRatio(factor);
        icon.addPixmap(QPixmap::fromImage(scaled));
    }
    return icon;
}

} // namespace

QImage TopBar::make_flag_image(const std::string& code, int width, int height) {
    std::vector<std::uint32_t> pixels = flag_pixels(code, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    // The pixels lie row by row: at width 24, x 3 in row 2 is entry 51. The mask sets the top byte
    // to 0xff, as Format_RGB32 expects.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xff000000u | pixels[std::size_t(y * width + x)]);
    return image;
}

TopBar::TopBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 6);
    // Only the gaps below separate the top bar's widgets.
    row->setSpacing(0);
    open_button = new QPushButton(this);
    open_button->setObjectName("open_button");
    connect(open_button, &QPushButton::clicked, this, &TopBar::open_requested);
    open_menu_button = new QPushButton(QString::fromUtf8("\u25BC"), this);
    open_menu_button->setObjectName("open_menu_button");
    open_menu_button->setFocusPolicy(Qt::NoFocus);
    open_menu_button->setFixedWidth(open_menu_button->fontMetrics().horizontalAdvance("MMM"));
    open_menu = new QMenu(this);
    open_menu->setObjectName("open_menu");
    connect(open_menu_button, &QPushButton::clicked, this, [this] { show_open_menu(); });
    // Beside the open button once there is a file to compare with; until then
    // it takes no room, and the bar is laid out as it always was.
    compare_box = new QWidget(this);
    auto* compare_row = new QHBoxLayout(compare_box);
    compare_row->setContentsMargins(6, 0, 0, 0);
    compare_button = new QPushButton(compare_box);
    compare_button->setObjectName("compare_button");
    compare_row->addWidget(compare_button);
    compare_box->hide();
    connect(compare_button, &QPushButton::clicked, this, &TopBar::compare_requested);
    import_settings_button = new QPushButton(this);
    import_settings_button->setObjectName("import_settings_button");
    import_settings_button->setEnabled(false);
    connect(import_settings_button, &QPushButton::clicked, this, &TopBar::import_settings_requested);
    file_label = new ElidedLabel(this, Qt::ElideMiddle);
    file_label->setObjectName("file_label");
    status_label = new ElidedLabel(this);
    status_label->setObjectName("status_label");
    status_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    job_progress = new JobProgressBar(this);
    lang_label = new QLabel(this);
    lang_label->setObjectName("lang_label");
    language_button_frame = new QFrame(this);
    auto* flags = new QHBoxLayout(language_button_frame);
    flags->setContentsMargins(0, 0, 0, 0);
    flags->setSpacing(6);
    for (auto code_view : LANGUAGES) {
        std::string code(code_view);
        flag_images[code] = make_flag_image(code);
        auto* b = new QPushButton(language_button_frame);
        b->setObjectName(QString::fromStdString("language_button_" + code));
        b->setIcon(pixel_exact_icon(flag_images[code]));
        b->setIconSize(QSize(24, 16));
        b->setFixedSize(30, 22);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, code] { emit language_requested(code); });
        language_buttons[code] = b;
        flags->addWidget(b);
    }
    row->addWidget(open_button);
    row->addWidget(open_menu_button);
    row->addWidget(compare_box);
    row->addSpacing(6);
    row->addWidget(import_settings_button);
    row->addSpacing(10);
    row->addWidget(file_label, 1);
    row->addWidget(status_label);
    row->addWidget(job_progress);
    row->addSpacing(10 + 10);
    row->addWidget(lang_label);
    row->addSpacing(6);
    row->addWidget(language_button_frame);
}

void TopBar::show_open_menu() {
    // Shown without waiting for it, as the other menus are; it fills itself on aboutToShow.
    open_menu->popup(open_button->mapToGlobal(QPoint(0, open_button->height())));
}

void TopBar::retranslate(const Translator& t, const std::string& file) {
    open_button->setText(QString::fromStdString(t.tr("open_file")));
    compare_button->setText(QString::fromStdString(t.tr("compare_button")));
    import_settings_button->setText(QString::fromStdString(t.tr("import_settings_button")));
    if (file.empty()) file_label->setText(QString::fromStdString(t.tr("no_file_loaded")));
    lang_label->setText(QString::fromStdString(t.tr("language")));
    show_language(t.language_code());
}

void TopBar::show_language(const std::string& code) {
    // Restyles every button, so the previously current one is enabled again.
    for (auto& [button_code, b] : language_buttons) {
        bool current = button_code == code;
        b->setEnabled(!current);
        b->setStyleSheet(current ? "QPushButton { background: #e6e6e6; border: 1px inset #a0a0a0; }"
                                   "QPushButton:hover { background: #f2f2f2; }"
                                 : "QPushButton { background: #ffffff; border: 1px outset #a0a0a0; }"
                                   "QPushButton:hover { background: #f2f2f2; }");
    }
}

// Text for display only: bytes that are not valid UTF-8 become replacement characters here.
void TopBar::show_file(const std::string& path) { file_label->setText(QString::fromStdString(path)); }

void TopBar::allow_compare(bool allowed) { compare_box->setVisible(allowed); }

void TopBar::allow_import_settings(bool allowed) { import_settings_button->setEnabled(allowed); }

void TopBar::show_status(const QString& text) {
    status_label->setText(text);
    // The row is laid out for the new text before the label paints it: a label
    // shown a moment ago, or given a longer text, still has its old width, and
    // a long step that follows on this thread would keep it cut that long.
    layout()->activate();
    status_label->repaint();
}

// Lets a caller append a note to the current text and show the result again.
QString TopBar::status() const { return status_label->text(); }

} // namespace veltaro::ui
