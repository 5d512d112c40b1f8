/*
 * Lays the bands of a template out on pages, from top to bottom, one layout after another. Each
 * layout gets its own run, which opens a page, reserves room for the footers, places the body and
 * closes the page. A band is first composed into a drawing of known height, and that height
 * decides whether it is put here, moved to a new page or split. The page being filled is the last
 * in a list that the layouts share, so page numbers run on from one layout to the next.
 */
#include "printing/engine/paginator.h"

#include "printing/engine/report_error.h"

#include <algorithm>
#include <utility>

namespace emissor::printing {
namespace {

/// A band that is broken over pages does not begin in less room than this.
constexpr double kLeastRoomToBegin = 12;
/// As a fraction of the height of the page: below the barcodes, and where a short note leaves room.
constexpr double kWatermarkLevel = 0.72;

/// Fills the pages of one layout.
class Paginator {
public:
    Paginator(const PageLayout& layout, Scope& scope, Composer& composer, std::vector<Page>& pages,
              const std::function<void()>& onPage)
        : layout_(layout), scope_(scope), composer_(composer), pages_(pages), onPage_(onPage) {}

    void Run() {
        BeginPage(true);
        for (const auto& band : layout_.body)
            if (const auto* data = std::get_if<DataBand>(&band))
                PlaceData(*data);
            else
                Place(Compose(std::get<Box>(band)));
        EndPage();
    }

private:
    void BeginPage(bool isFirst) {
        pages_.push_back({.size = {layout_.width, layout_.height}});
        scope_.SetPage(static_cast<int>(pages_.size()));
        onPage_();
        left_ = layout_.marginX;
        top_ = layout_.marginY;
        bottom_ = layout_.height - layout_.marginY;

        // The side is composed along the height between the margins, which becomes its width once
        // turned. Its own height is then taken from the left, so this has to come before the
        // footers and headers, whose width is measured from left_.
        if (layout_.side) {
            Drawing side = composer_.Compose(*layout_.side, Room());
            const QTransform readUpwards = QTransform::fromTranslate(left_, bottom_).rotate(-90);
            left_ += side.height;
            pages_.back().layers.push_back({readUpwards, std::move(side)});
        }
        // Composed now, so that their height is kept free, but put only by EndPage. What a footer
        // evaluates is therefore worked out at the start of its page.
        for (const Box& footer : layout_.footers) {
            footers_.push_back(Compose(footer));
            bottom_ -= footers_.back().height;
        }
        if (isFirst)
            for (const Box& title : layout_.titles)
                Put(Compose(title));
        for (const Box& header : layout_.headers)
            Put(Compose(header));
        for (const Box* header : repeatedHeaders_)
            Put(Compose(*header));
        if (Room() < 0)
            throw EReportError("Os cabeçalhos e rodapés do relatório não cabem na página.");
        bodyTop_ = top_;
        rowsOnPage_ = 0;
    }

    void EndPage() {
        // Has to run before the footers are put and before top_ moves, because it carries on from
        // the last layer of the page.
        FillToFoot();
        if (!layout_.roll)
            top_ = bottom_;
        for (Drawing& footer : footers_)
            Put(std::move(footer));
        footers_.clear();
        if (layout_.roll)
            pages_.back().size.setHeight(top_ + layout_.marginY);
        if (layout_.watermark)
            PutWatermark(pages_.back());
    }

    void NewPage() {
        EndPage();
        BeginPage(false);
    }

    /// Level, not slanted, so that a search of the PDF finds "Cancelada".
    void PutWatermark(Page& page) {
        Drawing stamp = composer_.ComposeWatermark(*layout_.watermark, layout_.width - layout_.marginX - left_);
        const double top = page.size.height() * kWatermarkLevel - stamp.height / 2;
        page.layers.insert(page.layers.begin(), {QTransform::fromTranslate(left_, top), std::move(stamp)});
    }

    void PlaceData(const DataBand& data) {
        if (!scope_.Allows(data.when))
            return;
        Scope::Cursor cursor(scope_, data.dataSet);
        // Worked out once, before the first row; zero or no formula sets no limit. With 10, the
        // eleventh row finds rowsOnPage_ at 10 and opens a page, which sets the count back to 0.
        const double rowsPerPage = data.rowsPerPage ? NumberOf(scope_.Evaluate(*data.rowsPerPage)) : 0;
        std::vector<const Box*> dueHeaders{&data.header};
        rowsOnPage_ = 0;

        for (int first = 0; first < cursor.Count();) {
            const int end = data.group ? EndOfGroup(*data.group, cursor, first) : cursor.Count();
            // Also brings the cursor back to the first row of the group, as EndOfGroup has moved
            // it.
            cursor.SetGroup(first, end);
            if (data.group)
                dueHeaders.push_back(&data.group->header);
            for (int row = first; row < end; ++row) {
                cursor.MoveTo(row);
                if (rowsPerPage > 0 && rowsOnPage_ >= rowsPerPage)
                    NewPage();
                Drawing band = Compose(data.row);
                PlaceHeaders(std::exchange(dueHeaders, {}), RoomToBegin(band));
                filling_ = data.fill ? &*data.fill : nullptr;
                Place(std::move(band));
                ++rowsOnPage_;
            }
            if (data.group) {
                // The group's header went in last, so the header of the data stays. A group footer
                // that falls on a new page comes without its group's header.
                repeatedHeaders_.pop_back();
                Place(Compose(data.group->footer));
            }
            first = end;
        }
        cursor.SetGroup(0, cursor.Count());
        // Only an empty data set still has a header due here, so that header is printed even
        // without rows.
        PlaceHeaders(dueHeaders, 0);
        filling_ = data.fill ? &*data.fill : nullptr;
        repeatedHeaders_.clear();
        Place(Compose(data.footer));
        FillToFoot();
        filling_ = nullptr;
    }

    // Groups are runs of neighbouring rows: keys A, A, B, A end at 2, 3 and 4, so unsorted data
    // gives one key several groups. The result is at least first + 1, which keeps the loop in
    // PlaceData moving.
    int EndOfGroup(const Group& group, Scope::Cursor& cursor, int first) {
        const auto keyAt = [&](int row) {
            cursor.MoveTo(row);
            return scope_.Evaluate(group.key);
        };
        const Value key = keyAt(first);
        int end = first + 1;
        while (end < cursor.Count() && keyAt(end) == key)
            ++end;
        return end;
    }

    /// A header is never left alone at the foot of a page.
    void PlaceHeaders(const std::vector<const Box*>& headers, double roomForRow) {
        std::vector<Drawing> drawings;
        double needed = roomForRow;
        for (const Box* header : headers)
            needed += drawings.emplace_back(Compose(*header)).height;
        if (!headers.empty())
            MakeRoom(needed);
        for (Drawing& drawing : drawings)
            Place(std::move(drawing));
        // Added only now: if they were in the list when MakeRoom opens a page, BeginPage would put
        // them and they would then be placed again.
        repeatedHeaders_.insert(repeatedHeaders_.end(), headers.begin(), headers.end());
    }

    void Place(Drawing band) {
        MakeRoom(RoomToBegin(band));
        while (band.height > Room() + kHair) {
            Drawing head = band.SplitOff(Room());
            // Nothing could be cut off although the whole body is free, so another page would not
            // help and the loop would never end.
            if (head.marks.empty() && IsAtTop())
                throw EReportError("Uma faixa do relatório não cabe na página.");
            Put(std::move(head));
            NewPage();
        }
        Put(std::move(band));
    }

    /// A band goes whole to the next page, unless that could leave more than half of this one empty.
    double RoomToBegin(const Drawing& band) const {
        // With the default height of 297, margins of 10 and no headers or footers, the body is 277
        // high: a band of 130 moves whole, while one of 150 may begin where 12 are free.
        return band.height <= (bottom_ - bodyTop_) / 2 ? band.height : std::min(band.height, kLeastRoomToBegin);
    }

    void MakeRoom(double height) {
        if (height > Room() + kHair && !IsAtTop())
            NewPage();
    }

    void Put(Drawing band) {
        // An empty band leaves no layer, so FillToFoot still finds the last band that took up
        // room.
        if (band.height == 0)
            return;
        const QTransform position = QTransform::fromTranslate(left_, top_);
        top_ += band.height;
        pages_.back().layers.push_back({position, std::move(band)});
    }

    void FillToFoot() {
        const auto& layers = pages_.back().layers;
        if (filling_ && Room() > kHair && !layers.empty() && Holds(scope_.Evaluate(*filling_)))
            Put(layers.back().drawing.ContinuedFrames(Room()));
    }

    Drawing Compose(const Box& band) { return composer_.Compose(band, layout_.width - layout_.marginX - left_); }
    double Room() const { return bottom_ - top_; }
    bool IsAtTop() const { return top_ < bodyTop_ + kHair; }

    const PageLayout& layout_;
    Scope& scope_;
    Composer& composer_;
    std::vector<Page>& pages_;
    const std::function<void()>& onPage_;

    double left_ = 0;
    double top_ = 0; ///< of what is still free
    double bottom_ = 0;
    double bodyTop_ = 0;
    std::vector<Drawing> footers_;
    std::vector<const Box*> repeatedHeaders_;
    const Expression* filling_ = nullptr;
    int rowsOnPage_ = 0;
};

} // namespace

std::vector<Page> Paginate(const Template& layouts, Scope& scope, Composer& composer,
                           const std::function<void()>& onPage) {
    std::vector<Page> pages;
    for (const PageLayout& layout : layouts.pages)
        if (scope.Allows(layout.when))
            Paginator(layout, scope, composer, pages, onPage).Run();
    return pages;
}

} // namespace emissor::printing
