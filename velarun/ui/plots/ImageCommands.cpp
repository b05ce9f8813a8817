/*
 * Carries out the picture commands of the plots. It offers a list dialog for picking a recent
 * background image, loads a background image into the session with a fresh placement, and saves a
 * plot as PNG or SVG through the user interface's save dialog. Saving calls
 * CachedPlotWidget::paintWhole, so the picture is painted straight onto the image or SVG device,
 * not copied from the screen.
 */
#include "velarun/ui/plots/ImageCommands.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include "velarun/model/Format.h"
#include "velarun/ui/plots/CachedPlotWidget.h"
#include "velarun/ui/plots/PlotTexts.h"

namespace velarun {

namespace texts = plot_texts;

std::optional<int> chooseRecentImage(QWidget* parent, const std::vector<std::string>& recent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromLatin1(texts::kRecentImagesCaption));
    auto* list = new QListWidget(&dialog);
    for (const std::string& path : recent) {
        // The list ends at the first empty path, so row numbers match indexes into recent.
        if (path.empty()) break;
        list->addItem(QString::fromStdString(path));
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* fresh = buttons->addButton(QString::fromLatin1(texts::kRecentImagesNew), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    dialog.resize(520, 320);

    std::optional<int> choice;
    // Picking an entry closes the dialog at once.
    QObject::connect(list, &QListWidget::itemClicked, &dialog, [&](QListWidgetItem* item) {
        // The chosen row index is what the function returns.
        choice = list->row(item);
        dialog.accept();
    });
    QObject::connect(fresh, &QPushButton::clicked, &dialog, [&] {
        // -1 tells the caller to pick a new image rather than a listed one.
        choice = -1;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancel or closing the dialog gives nullopt; otherwise the row or -1.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return choice;
}

bool loadBackgroundImageCommand(PlotHub& hub, ImageServices& services) {
    const bool registered = LoadBackgroundImage(hub.session(), -1, services);
    // When an image is registered, its offset and zoom start afresh.
    if (registered) {
        TrackPlotState& state = hub.plots().track;
        state.imageOffsetX = 0;
        state.imageOffsetY = 0;
        state.imageZoom = 1.0;
    }
    // The plots are rebuilt whether or not an image was registered.
    hub.rebuild();
    return registered;
}

bool writePlotPicture(CachedPlotWidget& plot, const std::string& path) {
    // The picture takes the widget's current logical size.
    const QRect area(QPoint(0, 0), plot.size());
    const QString name = QString::fromStdString(path);
    // Only a .svg ending, in any case, gives SVG; every other name is written as PNG.
    if (name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(name);
        svg.setSize(area.size());
        svg.setViewBox(area);
        svg.setTitle(plot.windowTitle());
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        painter.setFont(plot.font());
        plot.paintWhole(painter, area);
        // end() reports whether the SVG was written.
        return painter.end();
    }
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        painter.setFont(plot.font());
        plot.paintWhole(painter, area);
    }
    return image.save(name, "PNG");
}

void savePlotAsImage(CachedPlotWidget& plot, UserInterface& ui) {
    const std::vector<FileType> types{{texts::kPngType, "*.png"}, {texts::kSvgType, "*.svg"}};
    // PNG is the default type and name.
    const std::optional<ChosenFile> chosen = ui.chooseFileToSave(types, 0, "plot.png");
    if (!chosen) return;
    std::string path = chosen->path;
    const std::string extension = chosen->typeIndex == 1 ? ".svg" : ".png";
    const QString name = QString::fromStdString(path);
    // The chosen type's extension is added only when the name has neither ending: "track" with the
    // SVG type becomes "track.svg", while "track.png" stays PNG whatever type was picked.
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        !name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        path += extension;
    // A failed write is reported with the full path.
    if (!writePlotPicture(plot, path)) ui.showMessage(format(texts::kCannotSavePlot, path.c_str()));
}

}  // namespace velarun
