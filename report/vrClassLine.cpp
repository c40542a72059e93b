// The line object: a straight line is a frame side of a view without width or height, a diagonal
// a thick line corner to corner; arrow heads at either end.
#include "report/vrClassLine.h"

#include "classes/MetaBuilder.h"
#include "report/vrClassLineMeta.h"

#include <cmath>

// Draws line objects in one of two ways. A straight line is flattened to zero width or height and
// drawn as a single frame side, while a diagonal is a thick line between opposite corners of the
// pixel rectangle. Both then go through DrawArrows, which puts a head at either end in the frame's
// colour.
ORV_META_IMPL(TvrCustomLineView)
void TvrCustomLineView::DeclareMeta(meta::Class<TvrCustomLineView>& c) {
    c.Property("TagStr", &TvrCustomLineView::TagStr, &TvrCustomLineView::TagStr);
}

ORV_META_IMPL(TvrLineView)
void TvrLineView::DeclareMeta(meta::Class<TvrLineView>& c) {
    using T = TvrLineView;
    vrDeclareLineArrowProperties(c);
    c.Property("Frame", &T::Frame, &T::SetFrame);
}

TvrCustomLineView::TvrCustomLineView(TComponent* AOwner) : TvrStretcheable(AOwner) {
    Flags.Exclude(ofAttributeDiff);
}

void TvrCustomLineView::Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                             Extended AOffsetY) {
    if (!Diagonal) {
        // The shorter side decides: a 2 by 100 object becomes a vertical line on its left side,
        // and equal sides count as vertical. This changes the object itself, and comes before
        // BeginDraw so that the pixel rectangle is taken from the flattened size.
        if (Width() <= Height()) {
            SetWidth(0);
            Frame()->SetTyp(TvrFrameTypes{ftLeft});
        } else {
            SetHeight(0);
            Frame()->SetTyp(TvrFrameTypes{ftTop});
        }
    }
    BeginDraw(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY);
    if (Diagonal) {
        DrawDiagonal();
        return;
    }
    DrawFrame();
    DrawArrows();
}

void TvrCustomLineView::DrawDiagonal() {
    const TvrFrame& f = *Frame();
    // Without a visible frame nothing is drawn, arrow heads included.
    if (f.Color() == clTransparent || !vrDiffers(f.Width(), 0)) return;
    Canvas->Brush()->SetStyle(Color() == clTransparent ? bsClear : bsSolid);
    if (Color() != clTransparent) Canvas->Brush()->SetColor(Color());
    TPen* pen = Canvas->Pen();
    pen->SetColor(f.Color());
    pen->SetWidth(1);
    pen->SetStyle(vrFramePenStyle(f.Style()));
    DrawThickLine(Canvas, X, Y, X1, Y1, FramePixels);
    pen->SetStyle(psSolid);
    DrawArrows();
}

void TvrCustomLineView::DrawArrows() {
    // DrawArrow puts the tip at its second point, so the start arrow passes the ends swapped.
    if (ArrowStart) DrawArrow(X1, Y1, X, Y);
    if (ArrowEnd) DrawArrow(X, Y, X1, Y1);
}

void TvrCustomLineView::DrawArrow(Extended x1, Extended y1, Extended x2, Extended y2) {
    const Extended w = ScaleX * ArrowWidth, l = ScaleX * ArrowLength;
    Extended bx, by, c1x, c1y, c2x, c2y;
    // More than 8 pixels across, the head follows the slope. From (0,0) to (30,40) with l 20 and w
    // 5, the base centre is (18,24) and the corners are (22,21) and (14,27).
    if (std::fabs(x2 - x1) > 8) {
        // The point of the line at distance l from the tip, towards the other end.
        const Extended len = std::hypot(x2 - x1, y2 - y1);
        const Extended ux = (x2 - x1) / len, uy = (y2 - y1) / len;
        bx = x2 - l * ux;
        by = y2 - l * uy;
        // Perpendicular corners at distance w.
        c1x = bx + w * uy;
        c1y = by - w * ux;
        c2x = bx - w * uy;
        c2y = by + w * ux;
    } else {
        bx = x2;
        by = y2 - l;
        // Nearly vertical lines get an upright head. From y 100 up to 0 with l 20, the base at -20
        // lies off the line and moves to 20.
        if (by < std::min(y1, y2) || by > std::max(y1, y2)) by = y2 + l;
        c1x = x2 - w;
        c1y = by;
        c2x = x2 + w;
        c2y = by;
    }
    auto pt = [](Extended x, Extended y) {
        return TPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    TPen* pen = Canvas->Pen();
    pen->SetColor(Frame()->Color());
    pen->SetStyle(psSolid);
    if (ArrowSolid) {
        pen->SetWidth(1);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Frame()->Color());
        Canvas->Polygon({pt(x2, y2), pt(c1x, c1y), pt(c2x, c2y)});
    } else {
        pen->SetWidth(static_cast<int>(std::lround(Frame()->Width() * ScaleX)));
        Canvas->Polyline({pt(c1x, c1y), pt(x2, y2), pt(c2x, c2y)});
    }
    pen->SetWidth(1);
}
