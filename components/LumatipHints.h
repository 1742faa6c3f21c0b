#pragma once

#include "lumatiphints_export.h"

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QObject>
#include <QString>

#include <memory>

/**
 * @brief Lumatip hints for a whole Qt Widgets program.
 *
 * Creating one turns every tooltip of the program into a Lumatip hint: a translucent,
 * click-through hint with an optional header above its body, painted on a soft gradient, next to
 * the cursor. Deleting it gives Qt's tooltips back.
 *
 * @code
 * QApplication app(argc, argv);
 * new LumatipHints(&app);
 * @endcode
 *
 * A tooltip that starts with a bullet (U+2022) has a header: the text up to the next bullet, as
 * in `"•Save•Writes the document to disk."`. Rich text stays rich.
 *
 * With nothing set, the hint takes its look from the application's palette (ToolTipBase,
 * ToolTipText) and its show delay from the style, and it follows the desktop's tooltip animation
 * and fade settings. Each property, once set, is kept as set and takes effect on the next hint;
 * a property that follows the desktop until set has a reset function (the property's RESET),
 * after which it follows the desktop again. Esc hides a hint that is up, and the key still
 * reaches the program.
 *
 * May be created while the QApplication is being built (from a style plugin, say): it starts
 * once the application's event loop turns.
 *
 * A program has one hint engine, whatever makes the hints: the program itself, the style plugin
 * or another plugin. Each LumatipHints is a face of it; a second one says so once with a
 * warning and shares it, and the engine goes with the last face. For properties set through two
 * faces, the hint takes each property as it was last set through any of them; each face reads
 * back and notifies what was set through it, and setEnabled(false) through any face switches
 * the hints off for all. Every face emits hintShown and hintHidden.
 *
 * Any slot may delete its LumatipHints, switch it off, set a property, call QToolTip or quit
 * the program, on any of its signals.
 *
 * Every setter takes any value: it holds the value to the range its comment gives, or refuses it
 * with one warning of the logging category "lumatip" and keeps the property as it was. Nothing
 * the hints meet inside is thrown at the program: it ends as a warning of that category.
 *
 * The header needs C++17 and Qt 6 Widgets, and builds with QT_NO_KEYWORDS and the QT_NO_CAST_*
 * definitions.
 *
 * @since 0.1 (as is every member of the class)
 */
class LUMATIPHINTS_EXPORT LumatipHints : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int showDelay READ showDelay WRITE setShowDelay RESET resetShowDelay NOTIFY
                   showDelayChanged)
    Q_PROPERTY(int hideDelay READ hideDelay WRITE setHideDelay NOTIFY hideDelayChanged)
    Q_PROPERTY(int expandDelay READ expandDelay WRITE setExpandDelay NOTIFY expandDelayChanged)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity RESET resetOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool smart READ isSmart WRITE setSmart NOTIFY smartChanged)
    Q_PROPERTY(bool rounded READ isRounded WRITE setRounded NOTIFY roundedChanged)
    Q_PROPERTY(bool shadow READ hasShadow WRITE setShadow NOTIFY shadowChanged)
    Q_PROPERTY(bool frame READ hasFrame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor RESET resetFrameColor NOTIFY
                   frameColorChanged)
    Q_PROPERTY(QGradientStops gradient READ gradient WRITE setGradient RESET resetGradient NOTIFY
                   gradientChanged)
    Q_PROPERTY(Qt::Orientation gradientOrientation READ gradientOrientation WRITE
                   setGradientOrientation NOTIFY gradientOrientationChanged)
    Q_PROPERTY(QFont headerFont READ headerFont WRITE setHeaderFont RESET resetHeaderFont NOTIFY
                   headerFontChanged)
    Q_PROPERTY(
        QFont textFont READ textFont WRITE setTextFont RESET resetTextFont NOTIFY textFontChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor RESET resetTextColor NOTIFY
                   textColorChanged)
    Q_PROPERTY(QColor headerColor READ headerColor WRITE setHeaderColor RESET resetHeaderColor
                   NOTIFY headerColorChanged)

public:
    /**
     * @brief Turns Lumatip hints on for the program.
     * @param parent Usually the application, which then deletes it when it goes.
     * Needs a QApplication; without one it stays idle and says so once, as a warning of the
     * logging category "lumatip".
     */
    explicit LumatipHints(QObject* parent = nullptr);
    /** @brief Hides a hint that is up and gives the program Qt's tooltips back. */
    ~LumatipHints() override;

    /** @brief Whether tooltips show as Lumatip hints (default true); false gives Qt's back. */
    bool isEnabled() const;
    /** @brief Switches Lumatip hints on or off; a hint that is up hides. */
    void setEnabled(bool enabled);

    /**
     * @brief Milliseconds the mouse rests on a widget before its hint shows.
     * Until set: the style's QStyle::SH_ToolTip_WakeUpDelay, and, as with Qt's tooltips, a
     * short pause within the style's QStyle::SH_ToolTip_FallAsleepDelay after a hint showed.
     */
    int showDelay() const;
    /** @brief Sets the show delay, held to 0..3600000 (an hour). */
    void setShowDelay(int milliseconds);
    /** @brief Follows the desktop again: the style's delays, and its later changes. */
    void resetShowDelay();

    /** @brief Milliseconds a hint stays up (default 10000, as Qt keeps a tooltip); 0: until
     * the hint under the mouse changes. */
    int hideDelay() const;
    /** @brief Sets the hide delay, held to 0..3600000 (an hour). */
    void setHideDelay(int milliseconds);

    /** @brief Milliseconds a smart hint shows its header alone before it grows to its full text
     * (default 2000); 0: never. */
    int expandDelay() const;
    /** @brief Sets the expand delay, held to 0..3600000 (an hour). */
    void setExpandDelay(int milliseconds);

    /** @brief The hint's opacity, 0 (invisible) to 1 (opaque); until set, the style's
     * QStyle::SH_ToolTipLabel_Opacity. */
    qreal opacity() const;
    /** @brief Sets the opacity, held to 0..1; painted in 256 steps. NaN is refused. */
    void setOpacity(qreal opacity);
    /** @brief Follows the desktop again: the style's opacity, and its later changes. */
    void resetOpacity();

    /** @brief Whether a hint first shows its header alone, followed by " ...", and grows to its
     * full text after expandDelay (default false). */
    bool isSmart() const;
    /** @brief Switches smart hints on or off. */
    void setSmart(bool smart);

    /** @brief Whether the hint's corners are rounded (default true). */
    bool isRounded() const;
    /** @brief Rounds the corners or not. */
    void setRounded(bool rounded);

    /** @brief Whether the hint asks the desktop for a drop shadow (default true). */
    bool hasShadow() const;
    /** @brief Asks for a shadow or not, from the next hint on. */
    void setShadow(bool shadow);

    /** @brief Whether the hint has a one-pixel frame (default true). */
    bool hasFrame() const;
    /** @brief Draws the frame or not. */
    void setFrame(bool frame);

    /** @brief The frame's colour; until set, a mix of the palette's ToolTipText into its
     * ToolTipBase. */
    QColor frameColor() const;
    /** @brief Sets the frame's colour; its alpha is not used. An invalid colour is refused;
     * an extended-range one's channels are held to 0..1. */
    void setFrameColor(const QColor& color);
    /** @brief Follows the desktop again: the palette's mix, and its later changes. */
    void resetFrameColor();

    /**
     * @brief The background's colour stops, positions 0 to 1 along gradientOrientation.
     * Until set (or after an empty list is set, or resetGradient): a soft gradient around the
     * palette's ToolTipBase, a little lighter at the start and darker at the end.
     *
     * Reads back the stops as set, in their order, with their positions held to 0..1 and the
     * colours with their alpha. What is drawn differs from that list in four ways only: the
     * stops are taken sorted by position (stops at one position keep their order); where the
     * first stop is after 0 (the last before 1), its colour fills the hint up to that edge;
     * alpha is not drawn; and positions are drawn to the nearest thousandth.
     */
    QGradientStops gradient() const;
    /**
     * @brief Sets the background's stops. Positions are held to 0..1 (and read back so) and
     * drawn sorted; the first and the last colour reach to the edges; alpha is not used. An
     * empty list goes back to the palette's gradient. Refused: more than 1024 stops, a position
     * that is NaN, an invalid colour.
     */
    void setGradient(const QGradientStops& stops);
    /** @brief Follows the desktop again: the palette's gradient, as setting an empty list does, and
     * its later changes. */
    void resetGradient();

    /** @brief Qt::Vertical runs the gradient from top to bottom (default), Qt::Horizontal from
     * left to right. */
    Qt::Orientation gradientOrientation() const;
    /** @brief Sets the gradient's direction; a value other than the two is refused. */
    void setGradientOrientation(Qt::Orientation orientation);

    /** @brief The header's font; until set, QToolTip::font() in bold. */
    QFont headerFont() const;
    /**
     * @brief Sets the header's font: family, size, bold, italic, underline and strike-out.
     * Its size is held to 1..512 pixels or 1..384 points, whichever it gives; a font with no
     * family takes QToolTip::font()'s; a size that is NaN is refused.
     */
    void setHeaderFont(const QFont& font);
    /** @brief Follows the desktop again: QToolTip::font() in bold, and its later changes. */
    void resetHeaderFont();

    /** @brief The body's font; until set, QToolTip::font(). */
    QFont textFont() const;
    /** @brief Sets the body's font; held and refused as setHeaderFont says. */
    void setTextFont(const QFont& font);
    /** @brief Follows the desktop again: QToolTip::font(), and its later changes. */
    void resetTextFont();

    /**
     * @brief The body's colour. Until set: the palette's ToolTipText, or black or white where
     * that would not stand out from the gradient by a contrast of 4.5 to 1.
     */
    QColor textColor() const;
    /** @brief Sets the body's colour; held and refused as setFrameColor says. */
    void setTextColor(const QColor& color);
    /** @brief Follows the desktop again: the palette's readable text colour, and its later changes.
     */
    void resetTextColor();

    /** @brief The header's colour; until set, as textColor's default. */
    QColor headerColor() const;
    /** @brief Sets the header's colour; held and refused as setFrameColor says. */
    void setHeaderColor(const QColor& color);
    /** @brief Follows the desktop again: the palette's readable text colour, and its later changes.
     */
    void resetHeaderColor();

Q_SIGNALS:
    /** @brief A hint came up, with its header (empty for none) and its body as written. */
    void hintShown(const QString& header, const QString& body);
    /** @brief The hint went: its time ran out, the mouse left, Esc was pressed or hints were
     * switched off. */
    void hintHidden();

    /** @brief Notifies a change of the property of the same name. */
    void enabledChanged(bool enabled);
    /** @copydoc enabledChanged */
    void showDelayChanged(int milliseconds);
    /** @copydoc enabledChanged */
    void hideDelayChanged(int milliseconds);
    /** @copydoc enabledChanged */
    void expandDelayChanged(int milliseconds);
    /** @copydoc enabledChanged */
    void opacityChanged(qreal opacity);
    /** @copydoc enabledChanged */
    void smartChanged(bool smart);
    /** @copydoc enabledChanged */
    void roundedChanged(bool rounded);
    /** @copydoc enabledChanged */
    void shadowChanged(bool shadow);
    /** @copydoc enabledChanged */
    void frameChanged(bool frame);
    /** @copydoc enabledChanged */
    void frameColorChanged(const QColor& color);
    /** @copydoc enabledChanged */
    void gradientChanged(const QGradientStops& stops);
    /** @copydoc enabledChanged */
    void gradientOrientationChanged(Qt::Orientation orientation);
    /** @copydoc enabledChanged */
    void headerFontChanged(const QFont& font);
    /** @copydoc enabledChanged */
    void textFontChanged(const QFont& font);
    /** @copydoc enabledChanged */
    void textColorChanged(const QColor& color);
    /** @copydoc enabledChanged */
    void headerColorChanged(const QColor& color);

private:
    Q_DISABLE_COPY_MOVE(LumatipHints)
    struct EngineTag {};
    // The program's hidden engine, which the faces join.
    LumatipHints(QObject* parent, EngineTag engine);
    class Private;
    std::unique_ptr<Private> d;
};

// The properties, documented apart from their declarations.

/// @property LumatipHints::enabled
/// Whether tooltips show as Lumatip hints; see isEnabled().

/// @property LumatipHints::showDelay
/// Milliseconds the mouse rests before a hint shows; follows the style until set, and again after
/// resetShowDelay().

/// @property LumatipHints::hideDelay
/// Milliseconds a hint stays up; see hideDelay().

/// @property LumatipHints::expandDelay
/// Milliseconds a smart hint shows its header alone; see expandDelay().

/// @property LumatipHints::opacity
/// The hint's opacity, 0 to 1; follows the style until set, and again after resetOpacity().

/// @property LumatipHints::smart
/// Whether a hint first shows its header alone; see isSmart().

/// @property LumatipHints::rounded
/// Whether the hint's corners are rounded; see isRounded().

/// @property LumatipHints::shadow
/// Whether the hint asks the desktop for a drop shadow; see hasShadow().

/// @property LumatipHints::frame
/// Whether the hint has a one-pixel frame; see hasFrame().

/// @property LumatipHints::frameColor
/// The frame's colour; follows the palette until set, and again after resetFrameColor().

/// @property LumatipHints::gradient
/// The background's colour stops; follow the palette until set, and again after resetGradient().

/// @property LumatipHints::gradientOrientation
/// The gradient's direction; see gradientOrientation().

/// @property LumatipHints::headerFont
/// The header's font; follows QToolTip::font() until set, and again after resetHeaderFont().

/// @property LumatipHints::textFont
/// The body's font; follows QToolTip::font() until set, and again after resetTextFont().

/// @property LumatipHints::textColor
/// The body's colour; follows the palette until set, and again after resetTextColor().

/// @property LumatipHints::headerColor
/// The header's colour; follows the palette until set, and again after resetHeaderColor().
