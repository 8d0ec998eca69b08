// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15

// A test case that compares colours channel by channel: colours pass through
// 8 or 16 bits per channel, so exact comparisons of computed ones would fail.
TestCase {
    function compareColor(actual, expected, message) {
        fuzzyCompare(actual.r, expected.r, 0.005, message + " red")
        fuzzyCompare(actual.g, expected.g, 0.005, message + " green")
        fuzzyCompare(actual.b, expected.b, 0.005, message + " blue")
        fuzzyCompare(actual.a, expected.a, 0.005, message + " alpha")
    }
}
