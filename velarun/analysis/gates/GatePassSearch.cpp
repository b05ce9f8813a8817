/*
 * Finds timed passes in one segment of track points by walking them as steps on the gate plane.
 * stepTo builds each step, either from the points or by dead reckoning with device speeds.
 * processStep lets the step arm the entry gate, start a pass in tryStart, or advance the running
 * pass in pass_ by the mode's rule: a finish line, a straight distance, gates in order, or a path
 * length round the buoy course. complete times and measures a pass and hands it to the callback
 * that searchSegment holds; every other ending drops the pass unreported.
 */
#include "velarun/analysis/gates/GatePassSearch.h"

#include <cmath>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/gates/GateCrossing.h"

namespace velarun {

namespace {

// A start counts only this soon after the entry gate armed it.
constexpr std::int64_t kEntryGateLapseMs = 70000;
// The heading of a pass uses this value of pi, as the results always have.
constexpr double kHeadingPi = 3.1416;

GateLine courseLine(const GateFrame& frame, const GateSetup& gates, int a, int b) {
    return {frame.plane().gatePoint(gates, a), frame.plane().gatePoint(gates, b)};
}

// Compass bearing of the move, clockwise from north: due east gives 90, and due west gives about
// 270 once the negative result is wrapped.
double headingOf(PlaneVector from, PlaneVector to) {
    const double heading = 90 - std::atan2(to.north - from.north, to.east - from.east) * 180 / kHeadingPi;
    return heading < 0 ? heading + 360 : heading;
}

}  // namespace

double GatePassSearch::Step::length() const { return deviceSpeeds ? distance : lengthOf(end - start); }

GatePassSearch::GatePassSearch(const Session& session, const GateFrame& frame, GateMode mode)
    : session_(session),
      points_(session.points.all()),
      frame_(frame),
      mode_(mode),
      deviceSpeeds_(session.analysis.useDopplerSpeeds),
      filtersOn_(session.analysis.filtersOn),
      entryGate_(hasEntryGate(session.gates)) {
    const GateSetup& gates = session.gates;
    // A buoy course starts through side 0-2 and is left through side 1-3; courseInside_ marks
    // which side of 0-2 the course lies on.
    if (mode == GateMode::BuoyCourse) {
        startLine_ = courseLine(frame, gates, 0, 2);
        buoyExit_ = courseLine(frame, gates, 1, 3);
        courseInside_ = 0.5 * (frame.plane().gatePoint(gates, 1) + frame.plane().gatePoint(gates, 3));
    } else if (mode == GateMode::SeveralGates) {
        // Gates pair points 0-1, 2-3 and so on, leaving out an odd last point; the first pair
        // doubles as the start line.
        for (int k = 0; k < gates.gatePointCount / 2; ++k)
            courseGates_.push_back(courseLine(frame, gates, 2 * k, 2 * k + 1));
        startLine_ = courseGates_.front();
    } else {
        startLine_ = frame.startLine();
        finishLine_ = frame.finishLine();
    }
    if (entryGate_) entryLine_ = courseLine(frame, gates, 2, 3);
}

void GatePassSearch::searchSegment(std::size_t first, std::size_t end,
                                   const std::function<void(const GatePass&)>& completed) {
    // complete calls through this pointer, so a pass can only finish inside this loop; cancelling
    // first keeps a pass or arming from an earlier segment from carrying over.
    completed_ = &completed;
    cancel();
    // Limits are in seconds and count only when both are non-zero; a step whose ends fall outside
    // them cancels any pass and arming.
    const bool limits = session_.startLimit != 0 && session_.stopLimit != 0;
    for (std::size_t j = first + 1; j < end; ++j) {
        if (limits &&
            (points_[j - 1].timeMs < session_.startLimit * 1000 || points_[j].timeMs > session_.stopLimit * 1000)) {
            cancel();
            continue;
        }
        // Filtered points have a status other than 1; the next step of a running pass then starts
        // at pass_.lastEnd, and cancel also clears any arming.
        if (filtersOn_ && points_[j].status != 1) {
            // A course bridges the skipped point; a single pass is lost.
            if (!isCourseMode(mode_)) cancel();
            continue;
        }
        Step step = stepTo(j);
        processStep(step);
    }
    cancel();
    completed_ = nullptr;
}

GatePassSearch::Step GatePassSearch::stepTo(std::size_t j) const {
    const TrackPoint& previous = points_[j - 1];
    const TrackPoint& current = points_[j];
    const GatePlane& plane = frame_.plane();
    Step step;
    step.j = j;
    step.previousMs = previous.timeMs;
    step.currentMs = current.timeMs;
    step.deviceSpeeds = deviceSpeeds_;
    step.real = plane.at(current.latitude, current.longitude);
    // A running pass goes on from where it last got to, which with device speeds is the
    // dead-reckoned end rather than the previous point.
    step.start = pass_.running ? pass_.lastEnd : plane.at(previous.latitude, previous.longitude);
    if (!deviceSpeeds_) {
        step.end = step.real;
        return step;
    }
    // Milliseconds times a speed in km/h over 3600 give metres: 1000 ms at 36 km/h is 10 m.
    step.distance = static_cast<double>(current.timeMs - previous.timeMs) * current.groundSpeed / 3600;
    const double c = current.course * analysis_constants::kDegreesToRadians;
    // The course is a compass bearing, so east is its sine and north its cosine; 90° gives (1, 0).
    step.direction = {std::sin(c), std::cos(c)};
    step.end = step.start + step.distance * step.direction;
    return step;
}

void GatePassSearch::processStep(Step& step) {
    // Arming comes before the start check so that a step crossing both the entry and the start
    // line can start at once.
    if (entryGate_) {
        if (const std::optional<double> f = crossingFraction(step.start, step.end, entryLine_)) {
            armed_ = true;
            armedMs_ = instantAlong(step.previousMs, step.currentMs, *f);
        }
    }
    // In a course any counted start crossing restarts the pass, even mid-pass; a single pass
    // starts only when none runs. The starting step is never also checked for a finish.
    if ((isCourseMode(mode_) || !pass_.running) && tryStart(step)) return;
    if (!pass_.running) return;
    continuePass(step);
}

std::optional<double> GatePassSearch::startCrossing(const Step& step) const {
    const std::optional<double> f = crossingFraction(step.start, step.end, startLine_);
    if (!f || mode_ != GateMode::BuoyCourse) return f;
    // A buoy pass enters the course: the step must end strictly inside side 0-2.
    const PlaneVector side = startLine_.to - startLine_.from;
    const double reached = cross(side, step.end - startLine_.from);
    const double inside = cross(side, courseInside_ - startLine_.from);
    // Equal strict signs of the two cross products put the step end on the course's side of 0-2;
    // an end exactly on the line gives 0 and fails.
    if ((reached > 0 && inside > 0) || (reached < 0 && inside < 0)) return f;
    return std::nullopt;
}

bool GatePassSearch::tryStart(Step& step) {
    Step used = step;
    std::optional<double> f = startCrossing(used);
    if (!f && deviceSpeeds_) {
        // The dead-reckoned step may miss a line the real track crossed: try the step that ends
        // at the real position.
        used.start = step.real - step.distance * step.direction;
        used.end = step.real;
        f = startCrossing(used);
    }
    if (!f) return false;
    const std::int64_t instant = instantAlong(step.previousMs, step.currentMs, *f);
    // With an entry gate, the start must come less than 70 s after the arming; any start crossing
    // found uses up the arming, whether it counts or not.
    const bool counts = !entryGate_ || (armed_ && instant - armedMs_ < kEntryGateLapseMs);
    armed_ = false;
    if (!counts) return false;
    step = used;
    pass_.running = true;
    pass_.crossingPoint = pointAlong(step.start, step.end, *f);
    pass_.startMs = instant;
    pass_.startIndex = static_cast<int>(step.j) - 1;
    // Only the part of the step after the crossing counts: a crossing at 0.3 of a 10 m
    // dead-reckoned step leaves 7 m.
    pass_.path = deviceSpeeds_ ? (1 - *f) * step.distance : lengthOf(step.end - pass_.crossingPoint);
    pass_.nextGate = 1;
    pass_.instants.assign(1, instant);
    pass_.lastEnd = step.end;
    return true;
}

void GatePassSearch::continuePass(Step& step) {
    switch (mode_) {
        case GateMode::StartFinish:
        case GateMode::StartLine:
            continueSingle(step);
            break;
        case GateMode::SeveralGates:
            continueSeveralGates(step);
            break;
        case GateMode::BuoyCourse:
            continueBuoyCourse(step);
            break;
        case GateMode::None:
            break;
    }
}

void GatePassSearch::continueSingle(Step& step) {
    std::optional<double> finish;
    if (mode_ == GateMode::StartFinish) {
        finish = crossingFraction(step.start, step.end, finishLine_);
    } else {
        // The pass ends where the straight distance from the start crossing reaches L.
        const double L = frame_.trackLength();
        const double d0 = lengthOf(step.start - pass_.crossingPoint);
        const double d1 = lengthOf(step.end - pass_.crossingPoint);
        // Linear interpolation between the step's distances from the crossing: L 500, d0 490 and
        // d1 510 give 0.5; equal distances finish at the step end.
        if (d1 >= L) finish = d1 == d0 ? 1.0 : (L - d0) / (d1 - d0);
    }
    if (finish) {
        const PlaneVector finishPoint = pointAlong(step.start, step.end, *finish);
        pass_.path += deviceSpeeds_ ? *finish * step.distance : lengthOf(finishPoint - step.start);
        complete(step, instantAlong(step.previousMs, step.currentMs, *finish), finishPoint);
        return;
    }
    pass_.path += step.length();
    // The corridor is judged where the pass has got to: the end of this step.
    if (!insideCorridor(frame_.passCorridor(), step.end)) {
        // Leaving the corridor drops the pass unreported; unlike cancel, it keeps the entry
        // arming.
        pass_ = PassInProgress{};
        return;
    }
    pass_.lastEnd = step.end;
}

void GatePassSearch::continueSeveralGates(Step& step) {
    const std::size_t gate = static_cast<std::size_t>(pass_.nextGate);
    const std::optional<double> f = crossingFraction(step.start, step.end, courseGates_[gate]);
    if (f) {
        const std::int64_t instant = instantAlong(step.previousMs, step.currentMs, *f);
        pass_.instants.push_back(instant);
        if (gate + 1 == courseGates_.size()) {
            const PlaneVector finishPoint = pointAlong(step.start, step.end, *f);
            pass_.path += deviceSpeeds_ ? *f * step.distance : lengthOf(finishPoint - step.start);
            complete(step, instant, finishPoint);
            return;
        }
        ++pass_.nextGate;
    }
    pass_.path += step.length();
    pass_.lastEnd = step.end;
}

void GatePassSearch::continueBuoyCourse(Step& step) {
    // The exit is tested first but acted on only after the length check, so a step that both
    // reaches L and leaves through 1-3 still completes.
    const bool leftCourse = crossingFraction(step.start, step.end, buoyExit_).has_value();
    const double s = step.length();
    pass_.path += s;
    const double L = frame_.trackLength();
    if (pass_.path >= L) {
        // The finish is moved back by the overshoot: 2 m over at a ground speed of 36 km/h puts it
        // 200 ms before the point; with no speed, the same share of the step's time is used.
        const double over = pass_.path - L;
        const TrackPoint& current = points_[step.j];
        double finish = static_cast<double>(step.currentMs);
        if (current.groundSpeed > 0)
            finish = static_cast<double>(step.currentMs) - over * 3600 / current.groundSpeed;
        else if (s > 0)
            finish =
                static_cast<double>(step.currentMs) - over / s * static_cast<double>(step.currentMs - step.previousMs);
        const PlaneVector finishPoint = s > 0 ? pointAlong(step.start, step.end, 1 - over / s) : step.end;
        complete(step, static_cast<std::int64_t>(finish + 0.5), finishPoint);
        return;
    }
    if (leftCourse) {
        pass_ = PassInProgress{};
        return;
    }
    pass_.lastEnd = step.end;
}

void GatePassSearch::complete(const Step& step, std::int64_t finishMs, PlaneVector finishPoint) {
    GatePass done;
    done.finishMs = finishMs;
    done.timeMs = finishMs - pass_.startMs;
    const double T = static_cast<double>(done.timeMs);
    const double L = frame_.trackLength();
    // Metres over milliseconds times 3600 give km/h: 500 m in 20000 ms is 90. Several gates use
    // the path travelled and the other modes the track length; a time of 0 or less leaves the
    // speed at 0.
    if (done.timeMs > 0) done.speed = mode_ == GateMode::SeveralGates ? pass_.path / T * 3600 : L / T * 3600;
    done.startIndex = pass_.startIndex;
    done.endIndex = static_cast<int>(step.j);
    done.durationMs =
        static_cast<std::uint32_t>(points_[step.j].timeMs - points_[static_cast<std::size_t>(pass_.startIndex)].timeMs);
    done.path = pass_.path;
    done.heading = headingOf(pass_.crossingPoint, finishPoint);
    // A buoy course's instants end with the finish; single modes keep only the start.
    if (mode_ == GateMode::BuoyCourse) pass_.instants.push_back(finishMs);
    done.instants = std::move(pass_.instants);
    pass_ = PassInProgress{};
    (*completed_)(done);
}

void GatePassSearch::cancel() {
    pass_ = PassInProgress{};
    armed_ = false;
}

}  // namespace velarun
