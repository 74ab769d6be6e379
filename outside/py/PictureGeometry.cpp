#include "PictureGeometry.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>
#include <utility>

PictureGeometry PictureGeometry::FromMatrix(const int32_t* matrix)
{
    PictureGeometry g;
    if (!matrix)
        return g;
    int32_t m[9];
    for (int i = 0; i < 9; ++i)
        m[i] = matrix[i];
    // A negative determinant mirrors: the first column negated leaves the
    // turn alone (libavutil's av_display_matrix_flip mirrors that way).
    const double det = double(m[0]) * m[4] - double(m[1]) * m[3];
    if (det < 0) {
        g.mirror = true;
        m[0] = -m[0];
        m[3] = -m[3];
        m[6] = -m[6];
    }
    const double ccw = av_display_rotation_get(m);
    if (std::isnan(ccw))
        return PictureGeometry();
    int cw = int(std::lround(-ccw / 90.0)) * 90;
    g.turn = ((cw % 360) + 360) % 360;
    return g;
}

PictureGeometry PictureGeometry::Of(const AVStream* stream)
{
    PictureGeometry g;
    if (!stream)
        return g;
    const uint8_t* side = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    g = FromMatrix(reinterpret_cast<const int32_t*>(side));
    AVRational sar = stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio
                                                         : stream->codecpar->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0) {
        av_reduce(&g.sar.num, &g.sar.den, sar.num, sar.den, 1 << 20);
    }
    return g;
}

void PictureGeometry::DisplaySize(int storedWidth, int storedHeight, int& width, int& height) const
{
    width = storedWidth;
    height = storedHeight;
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = int(std::lround(double(storedWidth) * sar.num / sar.den));
    if (Sideways())
        std::swap(width, height);
}
