package org.zelk;

/** The OpenCL image descriptor structure. */
public final class cl_image_desc
{
    public int image_type;
    public long image_width;
    public long image_height;
    public long image_depth;
    public long image_array_size;
    public long image_row_pitch;
    public long image_slice_pitch;
    public int num_mip_levels;
    public int num_samples;
    public cl_mem buffer;

    public cl_image_desc()
    {
    }
}
