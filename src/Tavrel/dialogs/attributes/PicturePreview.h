#pragma once

#include <QImage>
#include <QWidget>

// The panel of the picture dialog: a frame with the picture, and below it one with what is known of its file.
class CPicturePreview : public QWidget {
public:
    explicit CPicturePreview(QWidget* parent);

    // Paints at once, for the time that the event loop is kept waiting.
    void ShowLoading();
    // Keeps a small copy of the picture.
    void Show(const QImage& picture, std::string_view type, std::uint64_t fileSize);
    void Clear();

    // The size, type, width and height as they are shown; empty without a picture.
    const QStringList& GetDetails() const { return m_details; }

    // Where a picture of that size is drawn. It shrinks to fit the frame, and never grows.
    static QRect _DefinePreviewRect(QSize picture);
    static QString FormatFileSize(std::uint64_t bytes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawPreview(QPainter& painter) const;
    void DrawDetails(QPainter& painter) const;

    QImage m_thumbnail;
    QRect m_pictureRect;
    QStringList m_details;
    bool m_loading = false;
};
