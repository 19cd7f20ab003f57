/*
 * Checks a float matrix class and its LU and QR decompositions through Qt Test, covering
 * construction, copying, arithmetic, inversion and solving. Test tables supply the inputs and
 * expected results, and the test of the same name fetches one row at a time. Results that must
 * match to the last float are compared as text, while those subject to rounding go through a
 * tolerance check. Expected values also pin the edge behaviour: mismatched shapes, empty matrices,
 * singular systems and counts past 255. The larger cases build their systems from a fixed
 * generator, so a failure can be repeated.
 */
#include "cludecomposition.h"
#include "cmatrix.h"
#include "cqrdecomposition.h"

#include <QStringList>
#include <QTest>

#include <cmath>

// Needed for matrices to be stored in the test tables, which hold their cells as meta-typed values
// for addColumn and QFETCH.
Q_DECLARE_METATYPE(CMatrix)

namespace {

// Shape and every element with enough digits to tell floats apart, so that
// comparing two texts compares the matrices exactly and shows both on failure.
QString text(const CMatrix &m)
{
    QStringList rows;
    for (unsigned i = 0; i < m.RowCount(); ++i) {
        QStringList row;
        for (unsigned j = 0; j < m.ColumnCount(); ++j)
            row << QString::number(m(i, j), 'g', 9);
        rows << row.join(", ");
    }
    // The shape is printed as well as the elements because the elements alone are ambiguous: a 0x0
    // and a 1x0 matrix both give an empty bracket.
    return QString("%1x%2 [%3]").arg(m.RowCount()).arg(m.ColumnCount()).arg(rows.join("; "));
}

// Same shape, and each element within tolerance x (1 + |expected|).
bool near(const CMatrix &actual, const CMatrix &expected, float tolerance)
{
    // The shapes must agree before the loops run, since these index both matrices with the bounds
    // of the first.
    if (actual.RowCount() != expected.RowCount() || actual.ColumnCount() != expected.ColumnCount())
        return false;
    for (unsigned i = 0; i < actual.RowCount(); ++i) {
        for (unsigned j = 0; j < actual.ColumnCount(); ++j) {
            const float e = expected(i, j);
            // The comparison is negated so that NaN fails: every comparison with NaN is false, and
            // a plain "difference > limit" test would let it pass. With an expected 4 and
            // tolerance 1e-6 the limit is 5e-6; with an expected 0 it is still 1e-6.
            if (!(std::abs(actual(i, j) - e) <= tolerance * (1.0f + std::abs(e))))
                return false;
        }
    }
    return true;
}

// Cuts the top rows out of a solution by handing GetMatrix the row indices 0 to count - 1. The
// last column is inclusive, hence ColumnCount() - 1, so the matrix must have at least one column:
// with none, the subtraction would wrap to 255.
CMatrix firstRows(const CMatrix &m, quint8 count)
{
    std::vector<quint8> rows(count);
    for (quint8 i = 0; i < count; ++i)
        rows[i] = i;
    return m.GetMatrix(rows, 0, quint8(m.ColumnCount() - 1));
}

// Deterministic, well-conditioned (strictly diagonally dominant) n x n matrix.
CMatrix dominantMatrix(quint8 n)
{
    CMatrix a(n, n);
    unsigned seed = 12345;
    for (unsigned i = 0; i < n; ++i) {
        for (unsigned j = 0; j < n; ++j) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on each run.
            seed = seed * 1103515245u + 12345u;
            // The remainder lies in 0 to 2000, which maps to -1 to 1; 500 becomes -0.5, for
            // example.
            a(i, j) = float((seed >> 16) % 2001) / 1000.0f - 1.0f;
        }
        // Overwrites the random diagonal element. The other n - 1 elements of the row add up to at
        // most n - 1 in magnitude, so n + 1 dominates strictly: for n = 4 it is 5 against at most
        // 3.
        a(i, i) = float(n) + 1.0f;
    }
    return a;
}

// Known solution vector that cycles through -3 to 3, all exact in float. The remainder is cast to
// int before the subtraction, as unsigned 0 - 3 would wrap to a huge number.
CMatrix columnOf(quint8 n)
{
    CMatrix x(n, 1);
    for (unsigned i = 0; i < n; ++i)
        x(i, 0) = float(int(i % 7) - 3);
    return x;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data is not a test
// itself: it fills the table for the slot with the same name before the suffix, which then runs
// once per row, so the two names must stay in step. The class has no data members, so nothing
// carries over from one test to the next.
class TestMatrix : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void countsWrapModulo256();
    void elementAccess();
    void copiesAreIndependent_data();
    void copiesAreIndependent();
    void arithmetic_data();
    void arithmetic();
    void transpose_data();
    void transpose();
    void getMatrix_data();
    void getMatrix();
    void inverse_data();
    void inverse();
    void solveSquare_data();
    void solveSquare();
    void leastSquares_data();
    void leastSquares();
    void qrLeavesRightHandSide_data();
    void qrLeavesRightHandSide();
    void decompositionFlags();
    void wideMatrixThroughLu();
    void largeSystems_data();
    void largeSystems();
};

void TestMatrix::construction_data()
{
    QTest::addColumn<CMatrix>("matrix");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default") << CMatrix() << "0x0 []";
    QTest::newRow("zeros") << CMatrix(2, 3) << "2x3 [0, 0, 0; 0, 0, 0]";
    // Without rows the column count reads 0 as well, whereas one empty row, further down, still
    // counts as a row and gives 1x0.
    QTest::newRow("no rows, three columns") << CMatrix(0, 3) << "0x0 []";
    QTest::newRow("from a vector of rows")
        << CMatrix(CMatrix::Rows{{1, 2, 3}, {4, 5, 6}}) << "2x3 [1, 2, 3; 4, 5, 6]";
    QTest::newRow("from a list of rows") << CMatrix({{1.5f}, {-2}}) << "2x1 [1.5; -2]";
    QTest::newRow("from no rows") << CMatrix(CMatrix::Rows{}) << "0x0 []";
    QTest::newRow("from an empty row") << CMatrix(CMatrix::Rows{{}}) << "1x0 []";
    // The first row sets the width, here 2: the second row is filled up with 0 and the third loses
    // its 6.
    QTest::newRow("short row padded, long row cut")
        << CMatrix(CMatrix::Rows{{1, 2}, {3}, {4, 5, 6}}) << "3x2 [1, 2; 3, 0; 4, 5]";
    QTest::newRow("identity 0") << CMatrix::Identity(0) << "0x0 []";
    QTest::newRow("identity 3") << CMatrix::Identity(3) << "3x3 [1, 0, 0; 0, 1, 0; 0, 0, 1]";
}

void TestMatrix::construction()
{
    QFETCH(CMatrix, matrix);
    QFETCH(QString, expected);
    QCOMPARE(text(matrix), expected);
}

void TestMatrix::countsWrapModulo256()
{
    // Counts are held in 8 bits: 300 - 256 = 44 rows remain, so row 43 is the last one that can be
    // read.
    const CMatrix tall(CMatrix::Rows(300, std::vector<float>{7, 8}));
    QCOMPARE(tall.RowCount(), quint8(44));
    QCOMPARE(tall.ColumnCount(), quint8(2));
    QCOMPARE(tall(43, 1), 8.0f);

    // 256 rows wrap to exactly 0, and the column count then reads 0 too, although each row held
    // one value.
    const CMatrix exactly256(CMatrix::Rows(256, std::vector<float>{1}));
    QCOMPARE(exactly256.RowCount(), quint8(0));
    QCOMPARE(exactly256.ColumnCount(), quint8(0));

    const CMatrix wide(CMatrix::Rows{std::vector<float>(258, 3.0f)});
    QCOMPARE(wide.ColumnCount(), quint8(2));
    QCOMPARE(text(wide), QString("1x2 [3, 3]"));
}

void TestMatrix::elementAccess()
{
    CMatrix m(3, 2);
    m(2, 1) = 5.0f;
    m(0, 1) = -1.0f;
    // Reading through a const reference checks element access on a const matrix, next to the
    // writes above.
    const CMatrix &view = m;
    QCOMPARE(view(2, 1), 5.0f);
    QCOMPARE(text(m), QString("3x2 [0, -1; 0, 0; 0, 5]"));
}

void TestMatrix::copiesAreIndependent_data()
{
    QTest::addColumn<int>("size");
    // The sizes differ so that copying and moving are checked for small and large matrices alike.
    QTest::newRow("2 x 2, held in place") << 2;
    QTest::newRow("4 x 4, last size held in place") << 4;
    QTest::newRow("20 x 20, on the heap") << 20;
}

void TestMatrix::copiesAreIndependent()
{
    QFETCH(int, size);
    const quint8 n = quint8(size);
    CMatrix original = dominantMatrix(n);
    const QString before = text(original);

    CMatrix copied(original);
    CMatrix assigned;
    assigned = original;
    // The two copies are changed in opposite corners. If either shared its elements with the
    // original, the text comparison below would show -100 or -200.
    copied(0, 0) = -100.0f;
    assigned(n - 1, n - 1) = -200.0f;
    QCOMPARE(text(original), before);

    // The move takes from a separate copy, because the original is still needed for comparison at
    // the end.
    CMatrix source(original);
    CMatrix moved(std::move(source));
    QCOMPARE(text(moved), before);
    // Starts as 1x1 so that the move assignment has to replace an existing shape and content.
    CMatrix moveAssigned(1, 1);
    moveAssigned = std::move(moved);
    QCOMPARE(text(moveAssigned), before);

    // Reused after being moved from.
    moved = copied;
    QCOMPARE(moved(0, 0), -100.0f);
    QCOMPARE(text(original), before);
}

void TestMatrix::arithmetic_data()
{
    QTest::addColumn<CMatrix>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<CMatrix>("b");
    QTest::addColumn<QString>("expected");

    const CMatrix square({{1, 2}, {3, 4}});
    const CMatrix wide({{1, 2, 3}, {4, 5, 6}});

    QTest::newRow("sum") << square << QChar('+') << CMatrix({{10, 20}, {30, 40}})
                         << "2x2 [11, 22; 33, 44]";
    QTest::newRow("difference") << square << QChar('-') << CMatrix({{0.5f, 2}, {-3, 8}})
                                << "2x2 [0.5, 0; 6, -4]";
    // A sum or difference of unequal shapes gives zeros in the shape of the left operand; the rows
    // below confirm it for fewer rows and for a wider left side.
    QTest::newRow("sum with more columns") << square << QChar('+') << wide << "2x2 [0, 0; 0, 0]";
    QTest::newRow("sum with fewer rows")
        << square << QChar('+') << CMatrix({{1, 2}}) << "2x2 [0, 0; 0, 0]";
    QTest::newRow("difference with other shape")
        << wide << QChar('-') << square << "2x3 [0, 0, 0; 0, 0, 0]";
    QTest::newRow("sum without rows") << CMatrix(0, 2) << QChar('+') << CMatrix(0, 2) << "0x0 []";
    QTest::newRow("product 2x2 by 2x1")
        << square << QChar('*') << CMatrix({{5}, {6}}) << "2x1 [17; 39]";
    // First row: 1x1 + 2x0 + 3x2 = 7 and 1x0 + 2x1 + 3x(-1) = -1.
    QTest::newRow("product 2x3 by 3x2")
        << wide << QChar('*') << CMatrix({{1, 0}, {0, 1}, {2, -1}}) << "2x2 [7, -1; 16, -1]";
    QTest::newRow("product 1x1") << CMatrix({{3}}) << QChar('*') << CMatrix({{-0.25f}})
                                 << "1x1 [-0.75]";
    // The inner sizes 3 and 2 do not match, so the product is all zeros, with the rows of the left
    // operand and the columns of the right one.
    QTest::newRow("product 2x3 by 2x2") << wide << QChar('*') << square << "2x2 [0, 0; 0, 0]";
    QTest::newRow("product over an empty inner dimension")
        << CMatrix(2, 0) << QChar('*') << CMatrix(0, 3) << "2x3 [0, 0, 0; 0, 0, 0]";
    // Summed in float from the first term: 1e8 + 1 rounds back to 1e8.
    QTest::newRow("product summed in float, in order")
        << CMatrix({{1e8f, 1, -1e8f}}) << QChar('*') << CMatrix({{1}, {1}, {1}}) << "1x1 [0]";
    // 3 x (1/3) rounds to exactly 1 before it is added; a fused multiply-add would not.
    QTest::newRow("product rounds each term to float")
        << CMatrix({{1, 3}, {0, 0}}) << QChar('*') << CMatrix({{-1}, {1.0f / 3}}) << "2x1 [0; 0]";
}

void TestMatrix::arithmetic()
{
    QFETCH(CMatrix, a);
    QFETCH(QChar, op);
    QFETCH(CMatrix, b);
    QFETCH(QString, expected);

    const QString before = text(a);
    // The compound operator works on a copy and must give the same text as the binary one, while
    // the last check makes sure that the binary operator left its operand alone.
    CMatrix compound(a);
    if (op == '+') {
        QCOMPARE(text(a + b), expected);
        compound += b;
    } else if (op == '-') {
        QCOMPARE(text(a - b), expected);
        compound -= b;
    } else {
        QCOMPARE(text(a * b), expected);
        compound *= b;
    }
    QCOMPARE(text(compound), expected);
    QCOMPARE(text(a), before);
}

void TestMatrix::transpose_data()
{
    QTest::addColumn<CMatrix>("matrix");
    QTest::addColumn<QString>("expected");

    QTest::newRow("2x3") << CMatrix({{1, 2, 3}, {4, 5, 6}}) << "3x2 [1, 4; 2, 5; 3, 6]";
    QTest::newRow("column") << CMatrix({{1}, {2}}) << "1x2 [1, 2]";
    QTest::newRow("1x1") << CMatrix({{9}}) << "1x1 [9]";
    QTest::newRow("empty") << CMatrix() << "0x0 []";
}

void TestMatrix::transpose()
{
    QFETCH(CMatrix, matrix);
    QFETCH(QString, expected);
    QCOMPARE(text(matrix.Transpose()), expected);
    // Transposing twice must restore shape and elements, also for the empty matrix.
    QCOMPARE(text(matrix.Transpose().Transpose()), text(matrix));
}

void TestMatrix::getMatrix_data()
{
    QTest::addColumn<std::vector<quint8>>("rows");
    QTest::addColumn<int>("j0");
    QTest::addColumn<int>("j1");
    QTest::addColumn<QString>("expected");

    // Rows come out in the order listed, and both column bounds are inclusive: rows 2 and 0 with
    // columns 1 to 2 give 8, 9 and 2, 3.
    QTest::newRow("rows reordered, last columns")
        << std::vector<quint8>{2, 0} << 1 << 2 << "2x2 [8, 9; 2, 3]";
    QTest::newRow("row repeated, one column")
        << std::vector<quint8>{1, 1} << 0 << 0 << "2x1 [4; 4]";
    // A last column below the first selects no columns, yet the listed row still counts, hence
    // 1x0.
    QTest::newRow("no columns") << std::vector<quint8>{0} << 1 << 0 << "1x0 []";
    QTest::newRow("no rows") << std::vector<quint8>{} << 0 << 2 << "0x0 []";
    // Row 5 does not exist and reads as zeros; row 0 supplies 2 and 3 from columns 1 and 2, then
    // zeros for columns 3 and 4.
    QTest::newRow("outside the matrix reads as zero")
        << std::vector<quint8>{5, 0} << 1 << 4 << "2x4 [0, 0, 0, 0; 2, 3, 0, 0]";
}

void TestMatrix::getMatrix()
{
    QFETCH(std::vector<quint8>, rows);
    QFETCH(int, j0);
    QFETCH(int, j1);
    QFETCH(QString, expected);

    const CMatrix m({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    QCOMPARE(text(m.GetMatrix(rows, quint8(j0), quint8(j1))), expected);
}

void TestMatrix::inverse_data()
{
    QTest::addColumn<CMatrix>("matrix");
    QTest::addColumn<CMatrix>("expected");

    // The larger 6 becomes the first pivot, so the rows swap. The determinant is 4x3 - 3x6 = -6,
    // which gives 3 / -6 = -0.5 in the top left corner.
    QTest::newRow("row exchange on the first column")
        << CMatrix({{4, 3}, {6, 3}}) << CMatrix({{-0.5f, 0.5f}, {1, -0.6666667f}});
    QTest::newRow("diagonal") << CMatrix({{2, 0}, {0, 8}}) << CMatrix({{0.5f, 0}, {0, 0.125f}});
    QTest::newRow("1x1") << CMatrix({{4}}) << CMatrix({{0.25f}});
    QTest::newRow("empty") << CMatrix() << CMatrix();
    QTest::newRow("3x3 with two exchanges") << CMatrix({{1, 1, 0}, {2, 0, 0}, {0, 4, 1}})
                                            << CMatrix({{0, 0.5f, 0}, {1, -0.5f, 0}, {-4, 2, 1}});
    // A singular matrix gives the identity with its rows in pivot order.
    QTest::newRow("singular, rows exchanged")
        << CMatrix({{1, 2}, {2, 4}}) << CMatrix({{0, 1}, {1, 0}});
    // 1 and -1 are equal in magnitude, so no exchange takes place and the identity keeps its
    // order.
    QTest::newRow("singular, equal candidates keep the upper row")
        << CMatrix({{1, 2}, {-1, -2}}) << CMatrix::Identity(2);
    // The pivot 4 brings row 2 to the top, leaving the order 2, 1, 0. In the second column row 1
    // is reduced to 0 and row 0 to 2 - 0.25x2 = 1.5, so these two swap as well. The final order 2,
    // 0, 1 is what the rows of the expected identity show.
    QTest::newRow("singular 3x3, exchanges on two columns")
        << CMatrix({{1, 2, 0}, {2, 1, 0}, {4, 2, 0}}) << CMatrix({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
    QTest::newRow("1x1 zero") << CMatrix({{0}}) << CMatrix({{1}});
}

void TestMatrix::inverse()
{
    QFETCH(CMatrix, matrix);
    QFETCH(CMatrix, expected);
    // Compared as text and not with a tolerance, so an expected literal must round to the very
    // float that the inversion yields.
    QCOMPARE(text(matrix.Inverse()), text(expected));
}

void TestMatrix::solveSquare_data()
{
    QTest::addColumn<CMatrix>("a");
    QTest::addColumn<CMatrix>("b");
    QTest::addColumn<CMatrix>("expected");

    const CMatrix a({{2, 1}, {1, 3}});
    QTest::newRow("2x2") << a << CMatrix({{4}, {7}}) << CMatrix({{1}, {2}});
    QTest::newRow("2x2, two right-hand sides")
        << a << CMatrix({{4, 2}, {7, 1}}) << CMatrix({{1, 1}, {2, 0}});
    QTest::newRow("3x3 with pivoting") << CMatrix({{1, 1, 1}, {0, 2, 5}, {2, 5, -1}})
                                       << CMatrix({{6}, {-4}, {27}}) << CMatrix({{5}, {3}, {-2}});
    // A right-hand side with the wrong number of rows gives zeros, with one row per column of the
    // matrix and one column per right-hand side.
    QTest::newRow("right-hand side with more rows")
        << a << CMatrix({{1, 2}, {3, 4}, {5, 6}}) << CMatrix(2, 2);
    QTest::newRow("right-hand side with fewer rows") << a << CMatrix({{1, 2, 3}}) << CMatrix(2, 3);
    // Elimination takes 2 as its pivot and swaps the rows before the zero pivot is met. The
    // right-hand side comes back in that order, 7 before 5, without being solved.
    QTest::newRow("singular: permuted right-hand side")
        << CMatrix({{1, 2}, {2, 4}}) << CMatrix({{5}, {7}}) << CMatrix({{7}, {5}});
}

void TestMatrix::solveSquare()
{
    QFETCH(CMatrix, a);
    QFETCH(CMatrix, b);
    QFETCH(CMatrix, expected);

    const CMatrix x = a.Solve(b);
    QVERIFY2(near(x, expected, 1e-6f), qPrintable(text(x)));
    // The exact match pins that a square matrix is solved with the same result as by using the LU
    // decomposition directly.
    QCOMPARE(text(CLUDecomposition(a).Solve(b)), text(x));
}

void TestMatrix::leastSquares_data()
{
    QTest::addColumn<CMatrix>("a");
    QTest::addColumn<CMatrix>("b");
    QTest::addColumn<CMatrix>("expected");

    // Each row is (1, t) for t = 0, 1, 2, so the unknowns are the intercept and slope of a line.
    // The values 1, 3, 5 lie exactly on 1 + 2t.
    const CMatrix line({{1, 0}, {1, 1}, {1, 2}});
    QTest::newRow("points on a line") << line << CMatrix({{1}, {3}, {5}}) << CMatrix({{1}, {2}});
    // The points (0, 0), (1, 1) and (2, 1) lie on no common line. Their mean is (1, 2/3) and the
    // best slope is 1/2, so the intercept is 2/3 - 1/2 = 1/6.
    QTest::newRow("best line through three points")
        << line << CMatrix({{0}, {1}, {1}}) << CMatrix({{1.0f / 6}, {0.5f}});
    QTest::newRow("two right-hand sides")
        << line << CMatrix({{1, 0}, {3, 1}, {5, 1}}) << CMatrix({{1, 1.0f / 6}, {2, 0.5f}});
    QTest::newRow("negative leading element")
        << CMatrix({{-3, 1}, {4, 2}, {0, 5}}) << CMatrix({{-1}, {8}, {10}}) << CMatrix({{1}, {2}});
}

void TestMatrix::leastSquares()
{
    QFETCH(CMatrix, a);
    QFETCH(CMatrix, b);
    QFETCH(CMatrix, expected);

    const CMatrix x = a.Solve(b);
    // All rows of the transformed right-hand side come back; the first n hold the solution.
    QCOMPARE(x.RowCount(), a.RowCount());
    QCOMPARE(x.ColumnCount(), b.ColumnCount());
    const CMatrix solution = firstRows(x, a.ColumnCount());
    QVERIFY2(near(solution, expected, 1e-5f), qPrintable(text(solution)));
    // A matrix with more rows than columns must give exactly what the QR decomposition gives when
    // used directly, including the rows below the solution.
    QCOMPARE(text(CQRDecomposition(a).Solve(b)), text(x));
}

// Cases in which the least squares solve cannot be carried out: row counts that differ, columns
// that are dependent or zero, and more unknowns than equations.
void TestMatrix::qrLeavesRightHandSide_data()
{
    QTest::addColumn<CMatrix>("a");
    QTest::addColumn<CMatrix>("b");

    QTest::newRow("right-hand side with other row count")
        << CMatrix({{1, 0}, {1, 1}, {1, 2}}) << CMatrix({{1, 2}, {3, 4}});
    QTest::newRow("dependent columns")
        << CMatrix({{1, 2}, {0, 0}, {0, 0}}) << CMatrix({{1}, {2}, {3}});
    QTest::newRow("zero column") << CMatrix({{0, 1}, {0, 2}, {0, 3}}) << CMatrix({{1}, {2}, {3}});
    QTest::newRow("more columns than rows")
        << CMatrix({{1, 2, 3}, {4, 5, 6}}) << CMatrix({{1}, {2}});
}

void TestMatrix::qrLeavesRightHandSide()
{
    QFETCH(CMatrix, a);
    QFETCH(CMatrix, b);
    // The right-hand side must come back unchanged, so a caller cannot tell from the shape of the
    // result that nothing was solved; FullRank() reports the rank problems, but not a wrong row
    // count.
    QCOMPARE(text(a.Solve(b)), text(b));
}

void TestMatrix::decompositionFlags()
{
    // The pivots are 6 and 3 - (4/6)x3 = 1, neither of them zero. In the next matrix the second
    // pivot is 2 - 0.5x4 = 0, which makes it singular.
    QVERIFY(CLUDecomposition(CMatrix({{4, 3}, {6, 3}})).IsNonSingular());
    QVERIFY(!CLUDecomposition(CMatrix({{1, 2}, {2, 4}})).IsNonSingular());
    QVERIFY(!CLUDecomposition(CMatrix({{0}})).IsNonSingular());
    // An empty matrix has no pivot that could be zero, so it counts as non-singular, and below as
    // having full rank.
    QVERIFY(CLUDecomposition(CMatrix()).IsNonSingular());

    QVERIFY(CQRDecomposition(CMatrix({{1, 0}, {1, 1}, {1, 2}})).FullRank());
    QVERIFY(!CQRDecomposition(CMatrix({{1, 2}, {0, 0}, {0, 0}})).FullRank());
    QVERIFY(!CQRDecomposition(CMatrix({{1, 2, 3}, {4, 5, 6}})).FullRank());
    QVERIFY(CQRDecomposition(CMatrix()).FullRank());

    // A non-finite element is not a zero pivot: it spreads through the result.
    QVERIFY(std::isnan(CMatrix({{NAN, 1}, {1, 1}}).Inverse()(1, 1)));
}

void TestMatrix::wideMatrixThroughLu()
{
    // Only reachable by decomposing directly: U has no element on the diagonal
    // past the last row, so the system counts as singular.
    const CLUDecomposition lu(CMatrix({{1, 2, 3}, {6, 5, 4}}));
    QVERIFY(!lu.IsNonSingular());
    // The exchange for the pivot 6 still applies, so 1 and 2 come back swapped but not solved.
    QCOMPARE(text(lu.Solve(CMatrix({{1}, {2}}))), QString("2x1 [2; 1]"));
}

void TestMatrix::largeSystems_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("5") << 5;
    QTest::newRow("20") << 20;
    QTest::newRow("129, beyond 128 columns") << 129;
    QTest::newRow("255, the largest") << 255;
}

void TestMatrix::largeSystems()
{
    QFETCH(int, size);
    const quint8 n = quint8(size);
    const CMatrix a = dominantMatrix(n);
    const CMatrix x = columnOf(n);

    // The right-hand side is computed from a known x, so the expected answer is available without
    // a second solver.
    const CMatrix solved = a.Solve(a * x);
    QVERIFY2(near(solved, x, 1e-5f), qPrintable(text(solved)));
    QVERIFY(near(a * a.Inverse(), CMatrix::Identity(n), 1e-5f));

    // Least squares on a tall consistent system: the first n rows of [A; A].
    std::vector<quint8> doubled;
    // Row counts end at 255, so the second copy of the rows may be cut short: 20 gives 40 rows,
    // 129 gives 255, made up of 129 and another 126. The rows still agree with each other, so x
    // remains the exact solution.
    for (unsigned i = 0; i < 2u * n && i < 255; ++i)
        doubled.push_back(quint8(i % n));
    const CMatrix tall = a.GetMatrix(doubled, 0, quint8(n - 1));
    // For n = 255 the limit leaves no room for a second copy, the matrix is square and the least
    // squares part is skipped.
    if (tall.RowCount() > n) {
        const CMatrix fitted = firstRows(tall.Solve(tall * x), n);
        // The tolerance is ten times wider than for the square solve above.
        QVERIFY2(near(fitted, x, 1e-4f), qPrintable(text(fitted)));
    }
}

// Supplies a main function that runs the tests without a GUI application. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMatrix)
#include "tst_matrix.moc"
