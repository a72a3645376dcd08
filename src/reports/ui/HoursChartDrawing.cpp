#include "reports/ui/HoursChartDrawing.h"

#include "common/Formats.h"
#include "platform/ui/Window.h"
#include "reports/QuarterHours.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>

namespace tempolog {
namespace {

// Past this many bars a label would not fit beside the next: they stand upright.
constexpr qsizetype kMostLevelLabels = 16;

// Every bar's label differs from the others' (the axis keeps one bar per
// label): weeks over more than a year name the years too.
QString barLabel(const HoursChart &chart, const QDate &day)
{
    const bool withYear = chart.byWeek && chart.bars.first().year() != chart.bars.last().year();
    return day.toString(withYear ? QStringLiteral("M/d/yy") : QStringLiteral("M/d"));
}

qint64 tallestBar(const HoursChart &chart)
{
    qint64 tallest = 0;
    for (qsizetype bar = 0; bar < chart.bars.size(); ++bar) {
        qint64 height = 0;
        for (const ChartClient &client : chart.clients)
            height += client.quarters[bar];
        tallest = std::max(tallest, height);
    }
    return tallest;
}

QString titleOf(const HoursChart &chart)
{
    return QStringLiteral("%1 (%2), total %3")
        .arg(chart.title,
            chart.byWeek ? QObject::tr("hours per week") : QObject::tr("hours per day"),
            formats::hours(quartersToHours(chart.totalQuarters())));
}

// The legend lays its labels out as rich text: a client's name is escaped to
// show as typed ("<Co>" is no tag), its spaces kept.
QString legendLabel(const ChartClient &client)
{
    return QStringLiteral("%1&nbsp;&nbsp;%2")
        .arg(client.name.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")),
            formats::hours(quartersToHours(client.totalQuarters)));
}

// Drawn by the scene, as a view would, but on any paint device.
void paintChart(const HoursChart &chart, QPainter &painter)
{
    QGraphicsScene scene;
    QChart *drawn = newHoursChart(chart);
    scene.addItem(drawn); // the scene owns it now
    drawn->setGeometry(QRectF(QPointF(0, 0), kChartPictureSize));
    const QRectF area(QPointF(0, 0), kChartPictureSize);
    scene.render(&painter, area, area);
}

} // namespace

QChart *newHoursChart(const HoursChart &chart)
{
    auto *drawn = new QChart;
    drawn->setTitle(titleOf(chart));
    drawn->setTitleFont(platform::designFont(platform::FontFace::SansSerif, 11));
    auto *series = new QStackedBarSeries;
    for (const ChartClient &client : chart.clients) {
        auto *set = new QBarSet(legendLabel(client));
        QList<qreal> hours;
        hours.reserve(client.quarters.size());
        for (qint64 quarters : client.quarters)
            hours.append(quartersToHours(quarters));
        set->append(hours);
        series->append(set);
    }
    drawn->addSeries(series);

    auto *days = new QBarCategoryAxis;
    QStringList labels;
    for (const QDate &day : chart.bars)
        labels.append(barLabel(chart, day));
    days->append(labels);
    if (chart.bars.size() > kMostLevelLabels) {
        days->setLabelsAngle(-90);
        days->setTruncateLabels(false); // the axis would cut them to the bar's width
        // The axis leaves room for level labels only: the upright ones' length below.
        drawn->setMargins(drawn->margins() + QMargins(0, 0, 0, 36));
    }
    drawn->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);

    auto *hours = new QValueAxis;
    hours->setTitleText(QObject::tr("Hours"));
    hours->setRange(0, std::max(1.0, quartersToHours(tallestBar(chart))));
    hours->applyNiceNumbers();
    hours->setLabelFormat(QStringLiteral("%.0f"));
    drawn->addAxis(hours, Qt::AlignLeft);
    series->attachAxis(hours);

    drawn->legend()->setAlignment(Qt::AlignRight);
    drawn->legend()->setShowToolTips(true); // a label cut to the window's room shows whole
    return drawn;
}

QByteArray hoursChartSvg(const HoursChart &chart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(kChartPictureSize);
    svg.setViewBox(QRect(QPoint(0, 0), kChartPictureSize));
    svg.setTitle(chart.title);
    {
        QPainter painter(&svg);
        paintChart(chart, painter);
    } // the painter ends the document
    return buffer.data();
}

QByteArray hoursChartPng(const HoursChart &chart)
{
    QImage image(kChartPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChart(chart, painter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray hoursChartFile(const HoursChart &chart, const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? hoursChartSvg(chart)
                                                                          : hoursChartPng(chart);
}

} // namespace tempolog
