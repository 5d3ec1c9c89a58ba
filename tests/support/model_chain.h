// Comparing a chain of generated objects (a door's or window's model, a
// part list) with the pieces a test worked out: kinds, contour counts and
// points within a tolerance.
//
// Inline only: it reads the records and calls nothing of the programs.
#ifndef SHEET_TESTS_MODEL_CHAIN_H
#define SHEET_TESTS_MODEL_CHAIN_H

#include "model/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace testing_support {

struct ExpectedPoint {
    float x, y, z;
};

struct ExpectedPiece {
    int16_t kind;
    int16_t contours;
    std::vector<ExpectedPoint> points;
};

// The objects of a chain linked through next, in order.
inline std::vector<DesignObject*> ChainObjects(DesignObject* first)
{
    std::vector<DesignObject*> objects;
    for (DesignObject* o = first; o; o = o->next) objects.push_back(o);
    return objects;
}

inline std::vector<int> ChainKinds(DesignObject* first)
{
    std::vector<int> kinds;
    for (DesignObject* o = first; o; o = o->next) kinds.push_back(o->kind);
    return kinds;
}

// The points of an object's outline, in list order.
inline std::vector<ExpectedPoint> OutlinePoints(const DesignObject* object)
{
    std::vector<ExpectedPoint> points;
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next)
        points.push_back({ s->point[0], s->point[1], s->point[2] });
    return points;
}

// The object's points equal the expected ones within the tolerance, and
// its segment count equals their number.
inline ::testing::AssertionResult PointsMatch(const DesignObject* object,
                                              const std::vector<ExpectedPoint>& expected,
                                              float tolerance = 1e-3f)
{
    std::vector<ExpectedPoint> actual = OutlinePoints(object);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " points, expected " << expected.size();
    if (object->segmentCount != (int32_t)actual.size())
        return ::testing::AssertionFailure()
               << "segment count " << object->segmentCount << " for " << actual.size()
               << " linked points";
    for (size_t i = 0; i < actual.size(); i++) {
        const ExpectedPoint& a = actual[i];
        const ExpectedPoint& e = expected[i];
        if (!(std::fabs(a.x - e.x) <= tolerance && std::fabs(a.y - e.y) <= tolerance
              && std::fabs(a.z - e.z) <= tolerance))
            return ::testing::AssertionFailure()
                   << "point " << i << " is (" << a.x << ", " << a.y << ", " << a.z
                   << "), expected (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// The chain holds exactly the expected pieces, in order.
inline ::testing::AssertionResult ChainMatches(DesignObject* first,
                                               const std::vector<ExpectedPiece>& expected,
                                               float tolerance = 1e-3f)
{
    std::vector<DesignObject*> objects = ChainObjects(first);
    if (objects.size() != expected.size()) {
        std::ostringstream kinds;
        for (DesignObject* o : objects) kinds << " " << o->kind;
        return ::testing::AssertionFailure() << objects.size() << " objects (kinds" << kinds.str()
                                             << "), expected " << expected.size();
    }
    for (size_t i = 0; i < objects.size(); i++) {
        const DesignObject* o = objects[i];
        const ExpectedPiece& e = expected[i];
        if (o->kind != e.kind)
            return ::testing::AssertionFailure()
                   << "object " << i << " has kind " << o->kind << ", expected " << e.kind;
        if (o->contourCount != e.contours)
            return ::testing::AssertionFailure() << "object " << i << " has " << o->contourCount
                                                 << " contours, expected " << e.contours;
        ::testing::AssertionResult points = PointsMatch(o, e.points, tolerance);
        if (!points) return ::testing::AssertionFailure() << "object " << i << ": " << points.message();
        if (i > 0 && o->prev != objects[i - 1])
            return ::testing::AssertionFailure() << "object " << i << " does not link back";
    }
    if (!objects.empty() && objects[0]->prev)
        return ::testing::AssertionFailure() << "the first object has a previous one";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support

#endif
