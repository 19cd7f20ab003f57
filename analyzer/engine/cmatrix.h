#pragma once

#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

// Dense matrix of single-precision floats, at most 255 x 255 (counts beyond
// that wrap modulo 256). Operations never fail loudly: mismatched dimensions
// give a zero matrix, and a singular system gives the unsolved right-hand side
// (see each operation).
//
// The elements are kept row-major in one array that holds up to 16 floats in
// place, so the Kalman filter's 2 x 2, 2 x 1 and 1 x 1 matrices never touch the
// heap when they are made, copied or combined.
class CMatrix
{
public:
    using Rows = std::vector<std::vector<float>>;

    CMatrix() = default;
    // All zero. With no rows the matrix holds nothing, but keeps the column
    // count as the shape that products and transposes work with.
    CMatrix(quint8 rows, quint8 cols);
    // The column count is the length of the first row; a shorter row is padded
    // with zeros and a longer one cut to that length.
    CMatrix(const Rows &rows);
    CMatrix(std::initializer_list<std::initializer_list<float>> rows);

    CMatrix(const CMatrix &other);
    CMatrix(CMatrix &&other) noexcept;
    CMatrix &operator=(const CMatrix &other);
    CMatrix &operator=(CMatrix &&other) noexcept;
    virtual ~CMatrix() = default;

    quint8 RowCount() const { return m_rows; }
    // 0 for a matrix without rows, whatever column count it was made with.
    quint8 ColumnCount() const { return m_rows == 0 ? 0 : m_cols; }

    // No bounds test: callers pass indices inside the matrix.
    float &operator()(unsigned row, unsigned col) { return elements()[row * m_cols + col]; }
    const float &operator()(unsigned row, unsigned col) const
    {
        return elements()[row * m_cols + col];
    }

    // Element-wise; the zero matrix of this shape when the shapes differ or
    // this matrix has no rows.
    CMatrix operator+(const CMatrix &other) const;
    CMatrix operator-(const CMatrix &other) const;
    CMatrix &operator+=(const CMatrix &other);
    CMatrix &operator-=(const CMatrix &other);
    // rows(this) x cols(other), zero when cols(this) differs from rows(other).
    CMatrix operator*(const CMatrix &other) const;
    CMatrix &operator*=(const CMatrix &other);

    CMatrix Transpose() const;
    static CMatrix Identity(quint8 n);
    CMatrix Inverse() const;
    // LU for a square matrix, Householder QR (least squares) otherwise.
    CMatrix Solve(const CMatrix &b) const;
    // The rows listed in r, columns j0 to j1. Elements outside this matrix read as 0.
    CMatrix GetMatrix(const std::vector<quint8> &r, quint8 j0, quint8 j1) const;

private:
    static constexpr int inlineElements = 16;

    enum class Uninitialised { Tag };
    CMatrix(quint8 rows, quint8 cols, Uninitialised);

    int count() const { return int(m_rows) * m_cols; }
    float *elements() { return m_heap ? m_heap.get() : m_inline.data(); }
    const float *elements() const { return m_heap ? m_heap.get() : m_inline.data(); }
    // For constructors only: the elements in place are zero already, those
    // on the heap are zeroed when asked.
    void setShape(quint8 rows, quint8 cols, bool zeroed);

    template<typename RowList>
    void assignRows(const RowList &rows);
    bool sameShape(const CMatrix &other) const
    {
        return m_rows == other.m_rows && m_cols == other.m_cols;
    }
    template<typename Op>
    CMatrix elementWise(const CMatrix &other, Op op) const;

    // Always fully initialised so that copying all of it is well defined.
    std::array<float, inlineElements> m_inline{};
    std::unique_ptr<float[]> m_heap; // only beyond inlineElements
    quint8 m_rows = 0;
    quint8 m_cols = 0;
};
