// Looking at rendered sound: the level of one frequency (a Hann-windowed single-bin transform) and
// the power spectrum of a whole buffer, for the tests that check what the mix sounds like.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <vector>

namespace furrow::test {

// The amplitude of the `hz` component of `x` (a sine of amplitude a reads about a).
inline double toneLevel(std::span<const float> x, double hz, double rate) {
  const double pi = 3.14159265358979323846;
  const size_t n = x.size();
  double re = 0, im = 0, wsum = 0;
  for (size_t i = 0; i < n; ++i) {
    double w = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(n - 1));
    double ph = 2 * pi * hz * static_cast<double>(i) / rate;
    re += w * x[i] * std::cos(ph);
    im -= w * x[i] * std::sin(ph);
    wsum += w;
  }
  return 2 * std::sqrt(re * re + im * im) / wsum;
}

// The strongest frequency of `x` between `lowHz` and `highHz`, searched in `stepHz` steps.
inline double strongestTone(std::span<const float> x, double lowHz, double highHz, double stepHz, double rate) {
  double best = lowHz, level = -1;
  for (double f = lowHz; f <= highHz; f += stepHz)
    if (double l = toneLevel(x, f, rate); l > level) level = l, best = f;
  return best;
}

// Power per frequency bin (n / 2 + 1 bins of rate / n Hz) of Hann-windowed blocks of `n` samples
// (a power of two), the largest each bin reaches over all the blocks, half overlapped.
inline std::vector<double> peakSpectrum(std::span<const float> x, size_t n) {
  const double pi = 3.14159265358979323846;
  std::vector<double> peak(n / 2 + 1, 0.0);
  std::vector<std::complex<double>> a(n);
  for (size_t start = 0; start + n <= x.size(); start += n / 2) {
    for (size_t i = 0; i < n; ++i)
      a[i] = x[start + i] * (0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(n)));
    // In-place radix-2 transform.
    for (size_t i = 1, j = 0; i < n; ++i) {
      size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
      std::complex<double> w1 = std::polar(1.0, -2 * pi / static_cast<double>(len));
      for (size_t i = 0; i < n; i += len) {
        std::complex<double> w = 1;
        for (size_t k = 0; k < len / 2; ++k) {
          auto u = a[i + k], v = a[i + k + len / 2] * w;
          a[i + k] = u + v;
          a[i + k + len / 2] = u - v;
          w *= w1;
        }
      }
    }
    for (size_t b = 0; b <= n / 2; ++b) peak[b] = std::max(peak[b], std::norm(a[b]));
  }
  return peak;
}

// How far (dB, negative) the strongest bin at or above `hz` lies under the strongest bin of all.
inline double levelAboveDb(std::span<const float> x, double hz, double rate, size_t n = 4096) {
  std::vector<double> p = peakSpectrum(x, n);
  double all = *std::max_element(p.begin(), p.end()), high = 0;
  for (size_t b = static_cast<size_t>(std::ceil(hz * static_cast<double>(n) / rate)); b < p.size(); ++b)
    high = std::max(high, p[b]);
  return 10 * std::log10(std::max(high, 1e-30) / std::max(all, 1e-30));
}

}  // namespace furrow::test
