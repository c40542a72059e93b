#include "gui/qt/QtSupport.h"

#include "gui/Display.h"
#include "gui/FontConfig.h"
#include "gui/FontSubstitutes.h"
#include "gui/qt/SessionBus.h"
#include "gui/qt/UserActionWatch.h"
#include "rtl/ProcessThreads.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The program's own window icon (a house on a blue tile), so no window shows the toolkit's.
QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x6D, 0xB4));
    p.drawRoundedRect(1, 1, 30, 30, 6, 6);
    p.setBrush(Qt::white);
    const QPointF roof[] = {{16, 5}, {28, 16}, {4, 16}};
    p.drawPolygon(roof, 3);
    p.drawRect(8, 15, 16, 12);
    p.setBrush(QColor(0x2E, 0x6D, 0xB4));
    p.drawRect(14, 19, 5, 8);
    p.end();
    return QIcon(pixmap);
}

// The toolkit's words its catalogue lacks: the kinds of the file dialog's entries, which the
// toolkit names in a context of its own the catalogue has no entries for.
class TToolkitGaps : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        struct TWord {
            const char* Context;
            const char* Source;
            const char* Chinese;
        };
        static const TWord words[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
            {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
            {"QAbstractFileIconProvider", "Alias", "别名"},
        };
        for (const TWord& word : words)
            if (qstrcmp(context, word.Context) == 0 && qstrcmp(sourceText, word.Source) == 0)
                return QString::fromUtf8(word.Chinese);
        return QString();
    }
};

// The toolkit's own texts (message-box buttons, the file dialog, the system menu of MDI children,
// context menus) in Chinese, as the rest of the program, whatever the locale. Debian installs the
// catalogue with qt6-translations-l10n; without it the toolkit's texts stay English. The words
// the toolkit takes from the default locale (the kinds of files the file dialog names, a
// calendar's months) are Chinese too.
void LoadToolkitTranslations(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
    static TToolkitGaps gaps;
    app.installTranslator(&gaps);
}

// The picture plugins (picture formats and icon engines), which the toolkit loads the first time
// it reads a picture file (a menu bar's own button does, the icon theme's pictures after it), are
// opened on a thread of their own once the application object has started (while it starts, the
// two would wait for each other's libraries to load): the toolkit then finds them loaded and
// relocated. Without a thread the toolkit loads them itself.
void StartLoadingPicturePlugins() {
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    std::vector<std::string> files;
    for (const char* folder : {"/imageformats", "/iconengines"}) {
        const QDir dir(plugins + QLatin1String(folder));
        // Picked by their ending (a name filter would start the regular expression engine).
        for (const QString& name : dir.entryList(QDir::Files))
            if (name.endsWith(QLatin1String(".so")))
                files.push_back(QFile::encodeName(dir.filePath(name)).toStdString());
    }
    if (files.empty()) return;
    StartProcessThread([files = std::move(files)] {
        for (const std::string& file : files)
            dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); // kept, as the toolkit keeps its plugins
    });
}

} // namespace

void EnsureQtApp() {
    if (QCoreApplication::instance()) return;
    static std::once_flag once;
    std::call_once(once, [] {
        // Tools and benchmarks draw without a display; the program itself refuses to start
        // without one (DisplayAvailable) rather than run where nobody sees it.
        if (!DisplayAvailable()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        AvoidSessionBusAutolaunch();
        static int argc = 1;
        static char name[] = "orvanta";
        static char* argv[] = {name, nullptr};
        // The font configuration is read meanwhile (unless the splash reads it already) and waited
        // for after: the toolkit's font database, made on the first font, would otherwise read it
        // a second time.
        BeginReadingFontConfig();
        // Lives until the process ends; the application object of the program takes it over.
        static QApplication* app = new QApplication(argc, argv);
        // The toolkit's start took every locale category from the environment; the C library's
        // number conversions (strtod, printf) keep the decimal point of the C locale, in which
        // the program writes and reads numbers in statements and files, whatever the caller's.
        std::setlocale(LC_NUMERIC, "C");
        StartLoadingPicturePlugins();
        ReadFontConfig();
        app->setWindowIcon(ProgramIcon());
        LoadToolkitTranslations(*app);
        WatchUserActions();
    });
}

QDateTime QtDateTime(TDateTime v) {
    const QDate base(1899, 12, 30);
    double days = std::floor(v);
    double frac = std::fabs(v - days);
    QDate d = base.addDays(static_cast<qint64>(days));
    int ms = static_cast<int>(std::lround(frac * 86400000.0));
    if (ms >= 86400000) ms = 86399999;
    return QDateTime(d, QTime(0, 0).addMSecs(ms));
}

TDateTime FromQtDateTime(const QDateTime& dt) {
    const QDate base(1899, 12, 30);
    double days = static_cast<double>(base.daysTo(dt.date()));
    double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days + frac;
}

namespace {

using FontKey = std::tuple<String, int, int, int, int, int>;

std::mutex CacheLock;
std::map<FontKey, std::shared_ptr<const TRealFont>>& Cache() {
    static std::map<FontKey, std::shared_ptr<const TRealFont>> cache;
    return cache;
}

void FillMetrics(TRealFont& rf, int emPixels, const TFont& f) {
    const QFontMetrics& fm = rf.Metrics;
    TTextMetric& tm = rf.TM;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - emPixels);
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.horizontalAdvance(QLatin1Char('x'));
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = f.Style().Contains(fsBold) ? 700 : 400;
    tm.tmItalic = f.Style().Contains(fsItalic) ? 1 : 0;
    tm.tmUnderlined = f.Style().Contains(fsUnderline) ? 1 : 0;
    tm.tmStruckOut = f.Style().Contains(fsStrikeOut) ? 1 : 0;
    tm.tmCharSet = f.Charset();
    bool fixed = QFontInfo(rf.Font).fixedPitch();
    // The platform's bit 0 set means variable pitch.
    tm.tmPitchAndFamily = static_cast<Byte>(fixed ? 0x30 : 0x21);
}

// The toolkit's font for f, its size still to be set.
QFont UnsizedFont(const TFont& f) {
    QFont font;
    QString family = ToQString(SubstituteFontName(f.Name()));
    // Chinese text falls back to the Chinese face whatever the Latin face is.
    font.setFamilies({family, ToQString(ChineseFallbackFace())});
    font.setBold(f.Style().Contains(fsBold));
    font.setItalic(f.Style().Contains(fsItalic));
    font.setUnderline(f.Style().Contains(fsUnderline));
    font.setStrikeOut(f.Style().Contains(fsStrikeOut));
    // Glyph advances add up as the platform's do: no kerning, whole-pixel advances.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    if (f.Pitch() == fpFixed) font.setFixedPitch(true);
    return font;
}

} // namespace

QFont ToolkitFont(const TFont& f, int deviceHeight) {
    if (deviceHeight == 0) deviceHeight = -1;
    // An em height needs nothing measured: the font is what realising it would give, without
    // loading a face.
    if (deviceHeight > 0) return RealizeFont(f, deviceHeight)->Font;
    EnsureQtApp();
    QFont font = UnsizedFont(f);
    font.setPixelSize(-deviceHeight);
    return font;
}

std::shared_ptr<const TRealFont> RealizeFont(const TFont& f, int deviceHeight) {
    if (deviceHeight == 0) deviceHeight = -1;
    // The font realised last on this thread answers again while its key stays (texts are measured
    // and drawn by the thousand in one font), without building the key or taking the lock. A font
    // realised again after the cache was emptied measures alike, so the one kept here may outlive
    // its cache entry.
    struct TLast {
        String Name;
        int Height = 0, Style = 0, Pitch = 0, Orientation = 0, Charset = 0;
        std::shared_ptr<const TRealFont> Font;
    };
    thread_local TLast last;
    const int style = static_cast<int>(f.Style().Bits()), pitch = static_cast<int>(f.Pitch());
    if (last.Font && last.Height == deviceHeight && last.Style == style && last.Pitch == pitch &&
        last.Orientation == f.Orientation() && last.Charset == f.Charset() && last.Name == f.Name())
        return last.Font;
    const auto remember = [&](const std::shared_ptr<const TRealFont>& font) {
        last.Name = f.Name();
        last.Height = deviceHeight;
        last.Style = style;
        last.Pitch = pitch;
        last.Orientation = f.Orientation();
        last.Charset = f.Charset();
        last.Font = font;
        return font;
    };
    FontKey key{f.Name(), deviceHeight, style, pitch, f.Orientation(), f.Charset()};
    {
        std::lock_guard<std::mutex> guard(CacheLock);
        auto it = Cache().find(key);
        if (it != Cache().end()) return remember(it->second);
    }
    EnsureQtApp();
    auto rf = std::make_shared<TRealFont>();
    rf->Symbol = IsSymbolFontName(f.Name());
    rf->Escapement = f.Orientation();
    QFont font = UnsizedFont(f);
    int em = deviceHeight < 0 ? -deviceHeight : deviceHeight;
    font.setPixelSize(std::max(1, em));
    if (deviceHeight > 0) {
        // A positive height is the cell height: find the em size whose ascent + descent fits it.
        QFontMetrics probe(font);
        int cell = probe.ascent() + probe.descent();
        if (cell > 0) {
            int px = std::max(1, static_cast<int>(static_cast<long long>(em) * em / cell));
            font.setPixelSize(px);
            while (px > 1) {
                QFontMetrics m(font);
                if (m.ascent() + m.descent() <= deviceHeight) break;
                font.setPixelSize(--px);
            }
            em = px;
        }
    }
    rf->Font = font;
    rf->Metrics = QFontMetrics(font);
    FillMetrics(*rf, em, f);
    std::lock_guard<std::mutex> guard(CacheLock);
    if (Cache().size() > 512) Cache().clear();
    return remember(Cache().emplace(key, std::move(rf)).first->second);
}

namespace {

// Wingdings codes with a Unicode counterpart the installed fonts carry.
char16_t WingdingsChar(char16_t c) {
    switch (c) {
    case 0x6C:
        return 0x25CF; // black circle
    case 0x6E:
        return 0x25A0; // black square
    case 0x6F:
        return 0x25A1; // white square
    case 0x71:
        return 0x2751; // shadowed white square
    case 0x77:
        return 0x25C6; // black diamond
    case 0x9F:
        return 0x2022; // bullet
    case 0xA1:
        return 0x25CB; // white circle
    case 0xA8:
        return 0x25FB; // white medium square
    case 0xD8:
        return 0x27A2; // arrowhead
    case 0xE0:
        return 0x2192; // rightwards arrow
    case 0xFB:
        return 0x2718; // heavy ballot x
    case 0xFC:
        return 0x2714; // heavy check mark
    case 0xFD:
        return 0x2612; // ballot box with x
    case 0xFE:
        return 0x2611; // ballot box with check
    default:
        return c;
    }
}

} // namespace

QString DrawnText(const TRealFont& font, const QString& text) {
    if (!font.Symbol) return text;
    QString r = text;
    for (auto& ch : r) {
        char16_t c = ch.unicode();
        if (c >= 0xF000 && c <= 0xF0FF) c = static_cast<char16_t>(c - 0xF000);
        ch = QChar(WingdingsChar(c));
    }
    return r;
}

TRealFont::TRealFont() {
    for (std::atomic<int>& advance : FAsciiAdvance)
        advance.store(-1, std::memory_order_relaxed);
    for (std::atomic<TInk>& ink : FAsciiInk)
        ink.store(TInk::Unknown, std::memory_order_relaxed);
}

QRawFont TRealFont::LoadFace(const QString& family, QFont::HintingPreference hinting) const {
    QFont single = Font;
    single.setFamilies({family});
    single.setHintingPreference(hinting);
    return QRawFont::fromFont(single);
}

const std::vector<QRawFont>& TRealFont::Faces() const {
    std::call_once(FFacesOnce, [this] {
        for (const QString& family : Font.families()) {
            QRawFont face = LoadFace(family, Font.hintingPreference());
            if (!face.isValid()) continue;
            FFaces.push_back(face);
            FFaceFamilies.push_back(family);
        }
    });
    return FFaces;
}

// A face that cannot be had unhinted gives its hinted outlines.
const std::vector<QRawFont>& TRealFont::OutlineFaces() const {
    std::call_once(FOutlineFacesOnce, [this] {
        const std::vector<QRawFont>& hinted = Faces();
        for (size_t f = 0; f < hinted.size(); ++f) {
            QRawFont outline = LoadFace(FFaceFamilies[f], QFont::PreferNoHinting);
            FOutlineFaces.push_back(outline.isValid() ? outline : hinted[f]);
        }
    });
    return FOutlineFaces;
}

bool TRealFont::OutlineInk(QChar c, QRect& ink) const {
    ink = QRect();
    const std::vector<QRawFont>& faces = Faces();
    const std::vector<QRawFont>& outlines = OutlineFaces();
    for (size_t f = 0; f < faces.size() && f < outlines.size(); ++f) {
        quint32 glyph = 0;
        int count = 1;
        if (!faces[f].glyphIndexesForChars(&c, 1, &glyph, &count) || count != 1 || glyph == 0) continue;
        const QRectF bounds = outlines[f].boundingRect(glyph);
        if (!bounds.isEmpty()) ink = bounds.toAlignedRect();
        return true;
    }
    // A blank or control character that no face draws takes only its room.
    return c.isSpace() || c.category() == QChar::Other_Control;
}

int TRealFont::MeasureAsciiAdvance(char16_t c) const {
    std::lock_guard<std::mutex> guard(FMeasureLock);
    int advance = FAsciiAdvance[c].load(std::memory_order_relaxed);
    if (advance < 0) {
        advance = Metrics.horizontalAdvance(QChar(c));
        FAsciiAdvance[c].store(advance, std::memory_order_relaxed);
    }
    return advance;
}

// Under FMeasureLock.
bool TRealFont::InkOf(QChar c, TCharInk& known, QRect& ink) const {
    if (known.State == TInk::Unknown) known.State = OutlineInk(c, known.Rect) ? TInk::Known : TInk::None;
    ink = known.Rect;
    return known.State == TInk::Known;
}

bool TRealFont::AsciiInk(char16_t c, QRect& ink) const {
    if (FAsciiInk[c].load(std::memory_order_acquire) == TInk::Unknown) {
        std::lock_guard<std::mutex> guard(FMeasureLock);
        InkOf(QChar(c), FAsciiInkRect[c], ink);
        FAsciiInk[c].store(FAsciiInkRect[c].State, std::memory_order_release);
    }
    ink = FAsciiInkRect[c].Rect;
    return FAsciiInkRect[c].State == TInk::Known;
}

int TRealFont::OtherAdvance(QChar c) const {
    std::lock_guard<std::mutex> guard(FMeasureLock);
    if (FOther.size() > 4096) FOther.clear();
    TCharMetrics& m = FOther[c.unicode()];
    if (m.Advance < 0) m.Advance = Metrics.horizontalAdvance(c);
    return m.Advance;
}

bool TRealFont::OtherInk(QChar c, QRect& ink) const {
    std::lock_guard<std::mutex> guard(FMeasureLock);
    if (FOther.size() > 4096) FOther.clear();
    return InkOf(c, FOther[c.unicode()].Ink, ink);
}

bool TextInkBounds(const TRealFont& font, const QString& drawn, const int* dx, int x, int baseline,
                   QRect& ink) {
    ink = QRect();
    if (font.Symbol) return false;
    int pen = x;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const char16_t c = drawn[i].unicode();
        if (QChar::isSurrogate(c)) return false;
        QRect glyph;
        int advance;
        if (c < 128) {
            if (c < 32 || !font.AsciiInk(c, glyph))
                return false; // tabs and controls are placed their own way
            advance = font.AsciiAdvance(c);
        } else {
            if (!font.OtherInk(drawn[i], glyph)) return false;
            advance = dx ? 0 : font.OtherAdvance(drawn[i]);
        }
        if (!glyph.isEmpty()) ink |= glyph.translated(pen, baseline);
        pen += dx ? dx[i] : advance;
    }
    return true;
}

int TextAdvances(const TRealFont& font, const QString& drawn, std::vector<int>* advances) {
    return TextAdvances(font, reinterpret_cast<const char16_t*>(drawn.utf16()), drawn.size(), advances);
}

int TextAdvances(const TRealFont& font, const char16_t* text, qsizetype n, std::vector<int>* advances) {
    int total = 0;
    const QString drawn = QString::fromRawData(reinterpret_cast<const QChar*>(text), n);
    if (advances) advances->assign(static_cast<size_t>(n), 0);
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i];
        int a;
        if (c < 128) {
            a = font.AsciiAdvance(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n) {
            a = font.Metrics.horizontalAdvance(drawn.mid(i, 2));
            if (advances) (*advances)[static_cast<size_t>(i)] = a;
            total += a;
            ++i;
            continue;
        } else if (QChar::isSurrogate(c)) {
            a = font.Metrics.horizontalAdvance(drawn[i]);
        } else {
            a = font.OtherAdvance(drawn[i]);
        }
        if (advances) (*advances)[static_cast<size_t>(i)] = a;
        total += a;
    }
    return total;
}
