#pragma once
// The window's top bar: the open button, the current file, the status line and
// the language flags. It reports the user's clicks; the window says what to show.
#include <QImage>
#include <QWidget>
#include <map>
#include <string>

#include "core/i18n/Translator.h"

class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace veltaro::ui {

class JobProgressBar;

class TopBar : public QWidget {
    Q_OBJECT
public:
    explicit TopBar(QWidget* parent);

    // Relabels the bar; the file label shows `no_file_loaded` while `file` is empty.
    void retranslate(const Translator& t, const std::string& file);
    // The current language's flag is pressed in and disabled, the others raised.
    void show_language(const std::string& code);
    void show_file(const std::string& path);
    // Whether the import settings button can be pressed: there is a file its
    // settings would read again.
    void allow_import_settings(bool allowed);
    void allow_compare(bool allowed);
    // Shows the status text and paints it at once, so that it is on screen before
    // a long step that follows on the same thread; no events are processed.
    void show_status(const QString& text);
    QString status() const;

    // A flag as its pixels at the given size.
    static QImage make_flag_image(const std::string& code, int width = 24, int height = 16);

    QPushButton* open_button = nullptr;
    // Beside the open button: its menu of the files opened last and the views.
    QPushButton* open_menu_button = nullptr;
    QMenu* open_menu = nullptr;
    // Shows the open button's menu below it; the window fills it as it shows.
    void show_open_menu();
    // "Vergleichen mit…": adds a file as a comparison run; shown while there is a current file.
    QPushButton* compare_button = nullptr;
    QWidget* compare_box = nullptr;
    QPushButton* import_settings_button = nullptr;
    QLabel* file_label = nullptr;
    QLabel* status_label = nullptr;
    // Stands in for the status line while a file is read or stored.
    JobProgressBar* job_progress = nullptr;
    QLabel* lang_label = nullptr;
    QFrame* language_button_frame = nullptr;
    std::map<std::string, QPushButton*> language_buttons;
    std::map<std::string, QImage> flag_images;

signals:
    void open_requested();
    void open_menu_requested();
    void compare_requested();
    void import_settings_requested();
    void language_requested(const std::string& code);
};

} // namespace veltaro::ui
